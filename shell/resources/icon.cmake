# Turns the character picture of icon.txt into the program's icon resources:
# the image (a 16 x 16, 4-bit device-independent bitmap with its transparency
# mask) and the icon group MAINICON that names it. Writes them as raw resource
# data in a resource script, so no binary file needs to be kept or built.
#   cmake -DPICTURE=icon.txt -DOUTPUT=icon.rc -P icon.cmake
cmake_minimum_required(VERSION 3.25)

set(Size 16)
file(STRINGS "${PICTURE}" lines)

# Palette index 0 stays black: a transparent pixel is black in the image and
# set in the mask, which lets the screen show through unchanged.
set(colours "0;0;0;0")
set(keys "")
set(rows "")
foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
        continue()
    elseif(line MATCHES "^(.) = ([0-9A-Fa-f][0-9A-Fa-f])([0-9A-Fa-f][0-9A-Fa-f])([0-9A-Fa-f][0-9A-Fa-f])$")
        list(APPEND keys "${CMAKE_MATCH_1}")
        math(EXPR red "0x${CMAKE_MATCH_2}")
        math(EXPR green "0x${CMAKE_MATCH_3}")
        math(EXPR blue "0x${CMAKE_MATCH_4}")
        list(APPEND colours ${blue} ${green} ${red} 0)
    else()
        string(LENGTH "${line}" length)
        if(NOT length EQUAL Size)
            message(FATAL_ERROR "${PICTURE}: row \"${line}\" is not ${Size} pixels wide")
        endif()
        list(APPEND rows "${line}")
    endif()
endforeach()
list(LENGTH rows height)
list(LENGTH keys colourCount)
if(NOT height EQUAL Size OR colourCount GREATER 15)
    message(FATAL_ERROR "${PICTURE}: needs ${Size} rows and at most 15 colours")
endif()
while(colourCount LESS 15)
    list(APPEND colours 0 0 0 0)
    math(EXPR colourCount "${colourCount} + 1")
endwhile()

# Both bitmaps run bottom row first. Colour rows are 8 bytes (two pixels a
# byte, high nibble first); mask rows are 2 bytes padded to 4, high bit first.
set(image "")
set(mask "")
list(REVERSE rows)
foreach(line IN LISTS rows)
    set(maskBits 0)
    set(previous "")
    foreach(column RANGE 0 15)
        string(SUBSTRING "${line}" ${column} 1 pixel)
        if(pixel STREQUAL ".")
            set(index 0)
            math(EXPR maskBits "${maskBits} | (1 << (15 - ${column}))")
        else()
            list(FIND keys "${pixel}" found)
            if(found EQUAL -1)
                message(FATAL_ERROR "${PICTURE}: \"${pixel}\" is not in the palette")
            endif()
            math(EXPR index "${found} + 1")
        endif()
        if(previous STREQUAL "")
            set(previous ${index})
        else()
            math(EXPR byte "(${previous} << 4) | ${index}")
            list(APPEND image ${byte})
            set(previous "")
        endif()
    endforeach()
    math(EXPR high "${maskBits} >> 8")
    math(EXPR low "${maskBits} & 255")
    list(APPEND mask ${high} ${low} 0 0)
endforeach()

# BITMAPINFOHEADER: 40 bytes; height counts image and mask; 4 bits a pixel.
set(header 40 0 0 0  16 0 0 0  32 0 0 0  1 0  4 0  0 0 0 0  192 0 0 0
           0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0)
set(bitmap ${header} ${colours} ${image} ${mask})
list(LENGTH bitmap bitmapSize)
math(EXPR sizeLow "${bitmapSize} & 255")
math(EXPR sizeHigh "${bitmapSize} >> 8")
# Icon directory with one entry: 16 x 16, 16 colours, 1 plane, 4 bits,
# the bitmap's size, and the image's resource number 1.
set(group 0 0  1 0  1 0  16 16 16 0  1 0  4 0  ${sizeLow} ${sizeHigh} 0 0  1 0)

# Raw resource data is written as 16-bit words, low byte first.
function(as_words bytes out)
    set(words "")
    list(LENGTH bytes count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR next "${i} + 1")
        list(GET bytes ${i} low)
        list(GET bytes ${next} high)
        math(EXPR word "(${high} << 8) | ${low}" OUTPUT_FORMAT HEXADECIMAL)
        list(APPEND words ${word})
    endforeach()
    list(JOIN words ", " text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

as_words("${bitmap}" bitmapWords)
as_words("${group}" groupWords)
file(WRITE "${OUTPUT}" "// Made by icon.cmake from icon.txt; edit the picture, not this file.
#include <winresrc.h>
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
// Type 3 is an icon image, type 14 an icon group.
1 3 { ${bitmapWords} }
MAINICON 14 { ${groupWords} }
")
