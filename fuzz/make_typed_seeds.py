#!/usr/bin/env python3
"""Writes the typed seeds of the fuzz corpus: each message the pages send (and each settings key)
with one field at a time given a value of every JSON type, so that mutation starts from inputs
that already reach the code reading each field with the wrong type.

    fuzz/make_typed_seeds.py     # rewrites fuzz/corpus/*/typed-*
"""
import json
from pathlib import Path

CORPUS = Path(__file__).resolve().parent / "corpus"

TYPES = {
    "null": None,
    "bool": True,
    "number": 7,
    "negative": -1,
    "huge": 2**64,
    "string": "text",
    "array": [1, "a", None],
    "object": {"a": 1},
}

# The messages, as the bridge script and the page modules post them.
MESSAGES = {
    "page_load": {"cmd": "__initialized", "callback": 0, "error": 0, "url": "vellix://localhost/"},
    "core_app": {"cmd": "core", "callback": 1, "error": 2, "__module": "App",
                 "message": {"cmd": "getAppVersion"}},
    "core_fs": {"cmd": "core", "callback": 1, "error": 2, "__module": "Fs",
                "message": {"cmd": "readTextFile", "path": "/tmp/a.vellix", "options": {"dir": 5}}},
    "core_window": {"cmd": "core", "callback": 1, "error": 2, "__module": "Window",
                    "message": {"cmd": "manage", "data": {"label": "main", "cmd": {"type": "minimize"}}}},
    "event_listen": {"cmd": "core", "callback": 1, "error": 2, "__module": "Event",
                     "message": {"cmd": "listen", "event": "store://change", "windowLabel": "main",
                                 "handler": 9}},
    "event_emit": {"cmd": "core", "callback": 1, "error": 2, "__module": "Event",
                   "message": {"cmd": "emit", "event": "x-y", "windowLabel": "main",
                               "payload": {"a": 1}}},
    "event_unlisten": {"cmd": "core", "callback": 1, "error": 2, "__module": "Event",
                       "message": {"cmd": "unlisten", "event": "x-y", "eventId": 3}},
    "sql_select": {"cmd": "plugin:sql|select", "callback": 1, "error": 2, "db": "sqlite:notes.db",
                   "query": "SELECT * FROM notes WHERE id = $1", "values": [1]},
    "store_set": {"cmd": "plugin:store|set", "callback": 3, "error": 4, "path": ".settings.dat",
                  "key": "page-width", "value": 900},
}

SETTINGS = {
    "color-mode": True,
    "page-width": 900,
    "default-collection": 1,
    "theme-list": [{"id": 4, "system": False, "name": "Mine", "maxIndents": 2,
                    "noteThemes": [{"level": 1}]}],
    "collection-views-1": {"id": 1, "name": "Vellix", "editModeId": 1, "viewCategoryId": 1,
                           "viewModeId": 1, "themeId": 1},
}

# The bridge target reads its first byte as the page: 0x20 % 4 == 0 is the own origin's root.
OWN_PAGE = b" "


def field_paths(message):
    """Every field, with those of the nested "message" object (one level in, as the modules read)."""
    for key, value in message.items():
        yield (key,)
        if key == "message" and isinstance(value, dict):
            for inner in value:
                yield (key, inner)


def with_field(message, path, value):
    copy = json.loads(json.dumps(message))
    target = copy
    for key in path[:-1]:
        target = target[key]
    target[path[-1]] = value
    return copy


def write(folder, name, data):
    (folder / name).write_bytes(data)


def main():
    bridge = CORPUS / "bridge_message"
    settings = CORPUS / "settings_file"
    for folder in (bridge, settings):
        for old in folder.glob("typed-*"):
            old.unlink()
    for name, message in MESSAGES.items():
        write(bridge, f"typed-{name}", OWN_PAGE + json.dumps(message).encode())
        for path in field_paths(message):
            for type_name, value in TYPES.items():
                changed = with_field(message, path, value)
                write(bridge, f"typed-{name}-{'.'.join(path)}-{type_name}",
                      OWN_PAGE + json.dumps(changed).encode())
    write(settings, "typed-all", json.dumps(SETTINGS).encode())
    for key in SETTINGS:
        for type_name, value in TYPES.items():
            write(settings, f"typed-{key}-{type_name}", json.dumps({**SETTINGS, key: value}).encode())


if __name__ == "__main__":
    main()
