import { describe, expect, test } from 'vitest';
import {
  DOCUMENT_TYPE_REFUSED,
  NOT_OPML,
  NOT_WELL_FORMED,
  outlineAsOpml,
  readOpmlOutline,
} from './opml-outline';
import { fixtureOutline } from './outline-round-trip.fixture';
import { MAX_OUTLINE_DEPTH, TOO_DEEP } from './outline-items';

describe('outlineAsOpml', () => {
  test('a head with the title, outlines nested by depth, markup escaped in text', () => {
    const items = [
      { depth: 0, markup: '<b>a</b> & "q"' },
      { depth: 1, markup: 'b<br>c' },
      { depth: 3, markup: 'deep' },
      { depth: 0, markup: 'e\nf' },
    ];
    expect(outlineAsOpml('Plans & <ideas>', items)).toBe(
      [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<opml version="2.0">',
        '  <head>',
        '    <title>Plans &amp; &lt;ideas&gt;</title>',
        '  </head>',
        '  <body>',
        '    <outline text="&lt;b&gt;a&lt;/b&gt; &amp; &quot;q&quot;">',
        '      <outline text="b&lt;br&gt;c">',
        '        <outline text="">',
        '          <outline text="deep"/>',
        '        </outline>',
        '      </outline>',
        '    </outline>',
        '    <outline text="e f"/>',
        '  </body>',
        '</opml>',
        '',
      ].join('\n'),
    );
  });

  test('stored markup is sanitised before it is written', () => {
    const written = outlineAsOpml('t', [{ depth: 0, markup: 'a<img src=x onerror="alert(1)">' }]);
    expect(written).not.toContain('onerror');
  });
});

describe('readOpmlOutline', () => {
  test('depths, order and title; outlines that show nothing leave their children in place', () => {
    const read = readOpmlOutline(
      '<opml version="2.0"><head><title> T </title></head><body>' +
        '<outline text="a"><outline text=""><outline text="c"/></outline></outline>' +
        '<outline text="d" type="link"/></body></opml>',
    );
    expect(read).toEqual({
      title: 'T',
      items: [
        { depth: 0, markup: 'a' },
        { depth: 2, markup: 'c' },
        { depth: 0, markup: 'd' },
      ],
      orderedDepths: [],
    });
  });

  test.each([
    ['a script element', '&lt;script&gt;alert(1)&lt;/script&gt;x', 'x'],
    ['an event handler', '&lt;b onclick=&quot;alert(1)&quot;&gt;x&lt;/b&gt;', '<b>x</b>'],
    ['a javascript: link', '&lt;a href=&quot;javascript:alert(1)&quot;&gt;x&lt;/a&gt;', '<a>x</a>'],
  ])('hostile text is sanitised: %s', (_name, text, markup) => {
    const read = readOpmlOutline(`<opml><body><outline text="${text}"/></body></opml>`);
    expect(read.items).toEqual([{ depth: 0, markup }]);
  });

  test.each([
    ['an unclosed element', '<opml><body><outline text="a"></body></opml>', NOT_WELL_FORMED],
    ['not XML at all', 'just text', NOT_WELL_FORMED],
    ['another document', '<html><body/></html>', NOT_OPML],
    ['no body', '<opml><head/></opml>', NOT_OPML],
    [
      'internal entities (never expanded)',
      '<?xml version="1.0"?><!DOCTYPE opml [<!ENTITY a "aaaaaaaa"><!ENTITY b "&a;&a;&a;">]><opml><body><outline text="&b;"/></body></opml>',
      DOCUMENT_TYPE_REFUSED,
    ],
    [
      'an external entity',
      '<!DOCTYPE opml SYSTEM "file:///etc/passwd"><opml><body><outline text="x"/></body></opml>',
      DOCUMENT_TYPE_REFUSED,
    ],
  ])('refused with a clear text: %s', (_name, text, error) => {
    expect(() => readOpmlOutline(text)).toThrow(error);
  });

  test('nesting past the limit is refused', () => {
    const depth = MAX_OUTLINE_DEPTH + 1;
    const text =
      '<opml><body>' +
      '<outline text="x">'.repeat(depth + 1) +
      '</outline>'.repeat(depth + 1) +
      '</body></opml>';
    expect(() => readOpmlOutline(text)).toThrow(TOO_DEEP);
  });
});

test('round trip: export, import, export gives the same bytes', () => {
  const first = outlineAsOpml('Fixture', fixtureOutline);
  const read = readOpmlOutline(first);
  expect(read.items).toEqual(fixtureOutline);
  expect(outlineAsOpml(read.title!, read.items)).toBe(first);
});
