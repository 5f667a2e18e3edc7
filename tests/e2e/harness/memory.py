"""The memory a process and all its descendants hold (the UI, web and network processes of
the program), summed as proportional set size so shared pages are counted once."""

from pathlib import Path


def _children_by_parent():
    children = {}
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            text = stat.read_bytes()  # a process's name need not be UTF-8
        except OSError:
            continue
        # The command name sits in parentheses and may hold spaces: fields follow the last ")".
        fields = text[text.rindex(b")") + 2 :].split()
        children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    return children


def process_tree(pid):
    children = _children_by_parent()
    tree, pending = [], [pid]
    while pending:
        current = pending.pop()
        tree.append(current)
        pending.extend(children.get(current, []))
    return tree


def _pss_kib(pid):
    try:
        for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
            if line.startswith("Pss:"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def tree_memory_mib(pid):
    """(MiB of PSS, number of processes) of the tree rooted at pid."""
    tree = process_tree(pid)
    return sum(_pss_kib(p) for p in tree) / 1024, len(tree)
