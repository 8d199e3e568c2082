#!/usr/bin/env python3
"""Writes the typed seeds of the fuzz corpus: each message the pages send (and each settings key)
with one field at a time given a value of every JSON type, so that mutation starts from inputs
that already reach the code reading each field with the wrong type; and for note markup, each
element in every form of tag and each character reference in every form of reference.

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

# Elements of note markup as visible_text tells them apart: inline (the words on either side
# join), separating (they start a line or block) and raw text (their contents are not shown).
INLINE_ELEMENTS = ["b", "i", "u", "em", "strong", "s", "sub", "sup", "span", "a", "font", "code"]
SEPARATING_ELEMENTS = ["br", "div", "p", "li", "ul", "ol", "tr", "td", "th", "h1", "h2", "h3",
                       "h4", "h5", "h6", "hr", "table", "pre", "blockquote", "dt", "dd", "img",
                       "section", "article"]
RAW_TEXT_ELEMENTS = ["script", "style"]

# Each form a tag takes, with the element's name in it, between words.
TAG_FORMS = {
    "pair": "one<{n}>two</{n}>three",
    "upper": "one<{N}>two</{N}>three",
    "attributes": "one<{n} class=\"c\" title='a>b' data-x=1 hidden>two</{n} >three",
    "self_closing": "one<{n}/>two<{n} />three",
    "unclosed": "one<{n} title=\"two",
    "unclosed_element": "one<{n}>two",
    "close_only": "one</{n}>two",
    "nested": "<div>one<{n}>t<{n}>w</{n}>o</{n}>three</div>",
}

NAMED_REFERENCES = ["amp", "lt", "gt", "quot", "apos", "nbsp", "shy", "copy", "reg", "trade",
                    "hellip", "mdash", "ndash", "lsquo", "rsquo", "ldquo", "rdquo", "laquo",
                    "raquo", "bull", "middot", "deg", "euro", "pound", "times", "divide",
                    "aacute", "eacute", "iacute", "oacute", "uacute", "agrave", "egrave",
                    "ecirc", "auml", "ouml", "uuml", "szlig", "ccedil", "ntilde", "bogus"]

# Each form a reference takes, with its name in it.
REFERENCE_FORMS = {
    "plain": "a&{n};b",
    "upper": "a&{N};b",
    "unterminated": "a&{n} b",
    "in_attribute": "<span title=\"&{n};\">a&{n};b</span>",
}

NUMERIC_REFERENCES = {
    "decimal": "&#65;", "hex": "&#x42;", "hex_upper": "&#X43;", "astral": "&#x1F600;",
    "nbsp": "&#160;", "tab": "&#9;", "nul": "&#0;", "surrogate": "&#xD800;",
    "beyond_unicode": "&#x110000;", "huge": "&#99999999999999999999;",
    "zeros": "&#x0000000000041;", "no_digits": "&#;", "no_hex_digits": "&#x;",
    "bad_digit": "&#12a;", "unterminated": "&#65 b", "at_end": "&#65",
}


def markup_seeds():
    """Note markup: every element in every form of tag, every reference in every form."""
    seeds = {}
    for kind, names in (("inline", INLINE_ELEMENTS), ("separating", SEPARATING_ELEMENTS),
                        ("raw", RAW_TEXT_ELEMENTS)):
        for name in names:
            for form, text in TAG_FORMS.items():
                seeds[f"typed-{kind}-{name}-{form}"] = text.format(n=name, N=name.upper())
    for name in NAMED_REFERENCES:
        for form, text in REFERENCE_FORMS.items():
            seeds[f"typed-named-{name}-{form}"] = text.format(n=name, N=name.upper())
    for name, reference in NUMERIC_REFERENCES.items():
        seeds[f"typed-numeric-{name}"] = f"a{reference}b"
        seeds[f"typed-numeric-{name}-in_tag"] = f"<b>{reference}</b>"
    return {name: text.encode() for name, text in seeds.items()}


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
    markup = CORPUS / "visible_text"
    for folder in (bridge, settings, markup):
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
    for name, data in markup_seeds().items():
        write(markup, name, data)


if __name__ == "__main__":
    main()
