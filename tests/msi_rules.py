#!/usr/bin/env python3
"""Checks the built MSI, read offline with msiinfo, against the rules of
Windows Installer's own validation (no validator runs here):

  - every component installed under the user's profile has an HKCU registry
    value as its key path, not a file, so that Windows Installer can tell
    per user whether it is installed (ICE38);
  - every component that holds a non-advertised shortcut has one too (ICE43);
  - every folder the package makes under the profile is removed at
    uninstall (ICE64);
  - the File table gives each file that has a version record that version
    and a language (ICE60), and MsiFileHash lists only files without one:
    Windows Installer compares versioned files by version and the others by
    hash.

Prints one PASS or FAIL line per rule and exits 1 when any failed.
Usage: tests/msi_rules.py MSI
"""
import pathlib
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
source = pathlib.Path(__file__).resolve().parents[1]
sys.path += [str(source / "scripts"), str(source / "packaging/windows")]
from checks import check  # noqa: E402
import checks  # noqa: E402
from release import msi_table  # noqa: E402

# The folders of the user's profile, as Windows Installer's validation lists them.
PROFILE_FOLDERS = {
    "AppDataFolder", "DesktopFolder", "FavoritesFolder", "LocalAppDataFolder", "MyPicturesFolder",
    "NetHoodFolder", "PersonalFolder", "PrintHoodFolder", "ProgramMenuFolder", "RecentFolder",
    "SendToFolder", "StartMenuFolder", "StartupFolder", "TemplateFolder",
}
REGISTRY_KEY_PATH = 4  # msidbComponentAttributesRegistryKeyPath
HKCU = "1"


def table(name, columns):
    """The rows of the table NAME as dicts keyed by the names of its first
    columns, COLUMNS."""
    return [dict(zip(columns.split(), row)) for row in msi_table(msi, name)]


def file_version(path):
    """The file version of a PE file's version record, "A.B.C.D", or None."""
    data = path.read_bytes()
    at = data.find("VS_VERSION_INFO\0".encode("utf-16-le"))
    if at < 0:
        return None
    at += len("VS_VERSION_INFO\0".encode("utf-16-le"))
    at += -at % 4
    signature, _, most, least = struct.unpack_from("<4I", data, at)
    if signature != 0xFEEF04BD:
        return None
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


msi = sys.argv[1]
parents = {row["Directory"]: row["Directory_Parent"] for row in table("Directory", "Directory Directory_Parent")}


def under_profile(directory):
    while directory:
        if directory in PROFILE_FOLDERS:
            return True
        directory = parents.get(directory)
    return False


components = {row["Component"]: row for row in table("Component", "Component ComponentId Directory_ Attributes Condition KeyPath")}
registry = {row["Registry"]: row for row in table("Registry", "Registry Root")}


def hkcu_key_path_problem(component):
    row = components[component]
    if not int(row["Attributes"]) & REGISTRY_KEY_PATH:
        return f"{component}'s key path is {row['KeyPath'] or 'its folder'}, not a registry value"
    if registry.get(row["KeyPath"], {}).get("Root") != HKCU:
        return f"{component}'s key path {row['KeyPath']} is not under HKCU"
    return None


in_profile = sorted(name for name, row in components.items() if under_profile(row["Directory_"]))
check(f"every component under the user's profile ({', '.join(in_profile)}) has an HKCU registry value as its key path",
      [problem for problem in map(hkcu_key_path_problem, in_profile) if problem])

features = {row["Feature"] for row in table("Feature", "Feature")}
shortcuts = [row for row in table("Shortcut", "Shortcut Directory_ Name Component_ Target") if row["Target"] not in features]
check(f"every component with a non-advertised shortcut ({', '.join(row['Name'] for row in shortcuts)}) "
      "has an HKCU registry value as its key path",
      [f"{row['Name']}: {problem}" for row in shortcuts
       if (problem := hkcu_key_path_problem(row["Component_"]))])

# The profile's own folders exist before and after; the package's below them
# must go at uninstall, when they are empty.
removed = {row["DirProperty"] for row in table("RemoveFile", "FileKey Component_ FileName DirProperty") if not row["FileName"]}
made = sorted(name for name in parents if name not in PROFILE_FOLDERS and under_profile(name))
check(f"every folder made under the user's profile ({', '.join(made)}) is removed at uninstall",
      [f"{name} is never removed" for name in made if name not in removed])

files = table("File", "File Component_ FileName FileSize Version Language")
hashed = {row["File_"] for row in table("MsiFileHash", "File_")}
with tempfile.TemporaryDirectory() as unpacked:
    subprocess.run(["msiextract", "-C", unpacked, msi], check=True, capture_output=True)
    found = {path.name: path for path in pathlib.Path(unpacked).rglob("*") if path.is_file()}
    problems = []
    for row in files:
        name = row["FileName"].split("|")[-1]
        if name not in found:
            problems.append(f"{name} is not in the package's cabinet")
            continue
        version = file_version(found[name])
        if (row["Version"] or None) != version:
            problems.append(f"{name}: the File table says version {row['Version'] or 'none'}, the file {version or 'none'}")
        if version and not row["Language"]:
            problems.append(f"{name} has a version and no language")
        if version and row["File"] in hashed:
            problems.append(f"{name} has a version and a hash in MsiFileHash")
    versioned = ", ".join(f"{row['FileName'].split('|')[-1]} {row['Version']}" for row in files if row["Version"])
    check(f"the File table gives each versioned file its version ({versioned or 'none'}) and a language, "
          "and MsiFileHash lists only unversioned files",
          problems)

sys.exit(1 if checks.failed else 0)
