import { describe, expect, test } from 'vitest';
import { countsLevel } from './list-kinds';
import { outlineAsMarkdown, readMarkdownOutline } from './markdown-outline';
import { fixtureOutline, mixedTheme } from './outline-round-trip.fixture';
import { MAX_OUTLINE_DEPTH, TOO_DEEP } from './outline-items';

const bullets = () => false;
const mixed = (depth: number) => countsLevel(mixedTheme, depth);

describe('outlineAsMarkdown', () => {
  test('the fixture: numbered and bulleted levels, nested to the content column, formatting kept', () => {
    expect(outlineAsMarkdown(fixtureOutline, mixed)).toBe(
      [
        '1.  **Plan** for the *week*',
        '    -   first line\\',
        '        second line',
        '        1.  <u>underlined</u> and ~~struck~~',
        '            1.  **_bold italic_** & a \\<tag>',
        '                -   deepest **one**',
        '                -   1986\\. a year, \\* not a bullet',
        '            2.  *back up*',
        '    -   second **<u>child</u>**',
        '2.  last top',
        '',
      ].join('\n'),
    );
  });

  test.each([
    ['a date view: flat, bulleted', [0, 0], ['-   a', '-   b']],
    ['a jump of two levels gets an empty item between', [0, 2], ['-   a', '    -   -   b']],
    ['an outline starting deep', [1, 0], ['-   -   a', '-   b']],
  ])('%s', (_name, depths, lines) => {
    const items = depths.map((depth, index) => ({ depth, markup: 'ab'[index]! }));
    expect(outlineAsMarkdown(items, bullets)).toBe(lines.join('\n') + '\n');
  });

  test.each([
    ['spaces collapsed and trimmed', '  a \n  b  ', 'a b'],
    ['editor lines as divs', 'a<div>b</div><div><br></div><div>c</div>', 'a\\\nb\\\n\\\nc'],
    ['a trailing break dropped', 'a<br>', 'a'],
    ['strong and em as bold and italic', '<strong>a</strong><em>b</em>', '**a**_b_'],
    ['other elements give their text', '<a href="https://x.test/">link</a> <sup>2</sup>', 'link 2'],
  ])('note markup: %s', (_name, markup, text) => {
    expect(outlineAsMarkdown([{ depth: 0, markup }], bullets)).toBe(
      `-   ${text.replace(/\n/g, '\n    ')}\n`,
    );
  });
});

describe('readMarkdownOutline', () => {
  test('nested lists give depths and order; paragraphs and headings sit at the top level', () => {
    const read = readMarkdownOutline(
      '# Title\n\nIntro *text*\n\n* a\n  * b\n    1. c\n  * d\n+ e\n\n> quoted\n',
    );
    expect(read.items).toEqual([
      { depth: 0, markup: 'Title' },
      { depth: 0, markup: 'Intro <i>text</i>' },
      { depth: 0, markup: 'a' },
      { depth: 1, markup: 'b' },
      { depth: 2, markup: 'c' },
      { depth: 1, markup: 'd' },
      { depth: 0, markup: 'e' },
      { depth: 0, markup: 'quoted' },
    ]);
    expect(read.orderedDepths).toEqual([false, false, true]);
  });

  test('an item of several paragraphs is one note on several lines', () => {
    expect(readMarkdownOutline('- one\n\n  two\n').items).toEqual([
      { depth: 0, markup: 'one<br>two' },
    ]);
  });

  test.each([
    ['a script element', '- a <script>alert(1)</script> b', 'a  b'],
    ['an event handler', '- <img src=x onerror="alert(1)">x', '<img src="x">x'],
    ['a javascript: link in HTML', '- <a href="javascript:alert(1)">go</a>', '<a>go</a>'],
    ['a javascript: link in Markdown', '- [go](javascript:alert(1))', 'go'],
    ['a style sheet', '- <style>body{display:none}</style>text', 'text'],
  ])('hostile input is sanitised: %s', (_name, text, markup) => {
    expect(readMarkdownOutline(text).items).toEqual([{ depth: 0, markup }]);
  });

  test('items that show nothing are left out, their children keep their depth', () => {
    expect(readMarkdownOutline('- <script>x</script>\n  - child\n').items).toEqual([
      { depth: 1, markup: 'child' },
    ]);
  });

  test('nesting past the limit is refused with a clear text', () => {
    const deep = Array.from({ length: MAX_OUTLINE_DEPTH + 2 }, (_, depth) => ({
      depth,
      markup: 'x',
    }));
    expect(() => readMarkdownOutline(outlineAsMarkdown(deep, bullets))).toThrow(TOO_DEEP);
    // Refused before parsing: the parser takes a minute over these.
    expect(() => readMarkdownOutline('>'.repeat(50_000) + ' x')).toThrow(TOO_DEEP);
    expect(() => readMarkdownOutline('- '.repeat(50_000) + 'x')).toThrow(TOO_DEEP);
  });
});

describe('round trip', () => {
  test('export, import, export gives the same bytes', () => {
    const first = outlineAsMarkdown(fixtureOutline, mixed);
    const read = readMarkdownOutline(first);
    expect(read.items.map((item) => item.depth)).toEqual(fixtureOutline.map((item) => item.depth));
    expect(outlineAsMarkdown(read.items, mixed)).toBe(first);
  });

  test.each([
    ['spaces at the edges of formatting', '<b>a </b>b<i> c</i>'],
    ['Markdown characters in text', '# not a heading, `code`, [x](y), _u_ ~~s~~ 1) <b>*</b>'],
    ['a no-break space and references', 'a&nbsp;b &amp;amp; &lt;u&gt;'],
    ['empty lines inside a note', 'a<br><br>b'],
  ])('text that needs escapes: %s', (_name, markup) => {
    const first = outlineAsMarkdown([{ depth: 0, markup }], bullets);
    expect(outlineAsMarkdown(readMarkdownOutline(first).items, bullets)).toBe(first);
  });
});
