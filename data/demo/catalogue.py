"""Catalogue keys (key, standard) of the demo project database that the demo
and benchmark drawings refer to. Keys named *_missing are absent from the
catalogue on purpose; *_unlisted rows are kept out of their list ('N')."""

KEYS = {
    "relay": ("101", "1"),
    "contact": ("102", "1"),
    "pushbutton": ("103", "1"),
    "terminal": ("104", "1"),
    "motor": ("105", "1"),
    "breaker": ("106", "1"),
    "lamp": ("107", "1"),
    "component_missing": ("9901", "1"),
    "accessory": ("201", "1"),
    "accessory_other_maker": ("202", "1"),
    "accessory_missing": ("9902", "1"),
    "wire": ("1", "1"),
    "wire_unlisted": ("2", "1"),
    "wire_missing": ("9903", "1"),
    "cable": ("1", "1"),
    "cable_unlisted": ("2", "1"),
    "cable_missing": ("9904", "1"),
}

# Groups of the project structure (BDGROUP.GROUP_KEY) that the pages belong to.
GROUPS = {1: "Potencia", 2: "Comando", 3: "Bornes"}
