"""The PASS and FAIL lines of the project's Python checks, in the format of
scripts/lib.sh: "PASS  NAME", or "FAIL  NAME: WHY", WHY the problems found.
failed counts the checks that failed."""
failed = 0


def check(name, problems):
    global failed
    if problems:
        failed += 1
        print(f"FAIL  {name}: " + "; ".join(problems))
    else:
        print(f"PASS  {name}")
