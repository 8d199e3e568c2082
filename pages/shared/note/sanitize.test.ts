import { describe, expect, it } from 'vitest';
import { isPlainMarkup, purifyNoteMarkup, sanitizeNoteMarkup } from './sanitize';

/** What an element shows for the markup, written back as markup. */
function shown(markup: string): string {
  const element = document.createElement('div');
  element.innerHTML = markup;
  return element.innerHTML;
}

describe('sanitizeNoteMarkup', () => {
  it.each([
    ['a script element', 'a<script>window.ran = 1</script>b', 'ab'],
    ['an event-handler attribute', '<img src="x" onerror="window.ran = 1">', '<img src="x">'],
    ['a javascript: link', '<a href="javascript:window.ran=1">go</a>', '<a>go</a>'],
    ['an SVG with a handler', '<svg><g onload="window.ran=1"></g></svg>', '<svg><g></g></svg>'],
    ['a style sheet', 'x<style>body { display: none }</style>', 'x'],
    ['a form', '<form action="https://example.com"><b>x</b></form>', '<b>x</b>'],
    ['an iframe', '<iframe src="javascript:1"></iframe>y', 'y'],
  ])('removes %s', (_name, markup, clean) => {
    expect(sanitizeNoteMarkup(markup)).toBe(clean);
  });

  it.each([
    ['plain text', 'Buy milk'],
    ['formatting', '<b>bold</b> <i>it</i> <u>under</u><br><div>line</div>'],
    ['inline colour', '<span style="color: red;">red</span>'],
    ['a web link', '<a href="https://example.com">site</a>'],
    ['entities', 'a &lt;b&gt; &amp; c'],
  ])('keeps %s', (_name, markup) => {
    expect(sanitizeNoteMarkup(markup)).toBe(markup);
  });
});

describe('plain formatting without the sanitiser pass', () => {
  // Each is accepted as plain and shows exactly what the sanitiser's output shows.
  it.each([
    ['empty', ''],
    ['text', 'Buy milk'],
    ['quotes and a bare ampersand', `it's "quoted" & more`],
    ['a greater-than sign', 'a > b'],
    ['escaped markup', 'see &lt;script&gt;window.ran = 1&lt;/script&gt;'],
    ['named and numeric references', 'a&nbsp;b &#60;img&#62; &#x3c;x&#x3e; &copy;'],
    ['a reference after text', 'x&#32;y'],
    ['every plain element', '<b>b</b><i>i</i><u>u</u><em>e</em><strong>s</strong><s>s</s>'],
    ['sub, sup, span, p, line break', '<sub>2</sub><sup>3</sup><span>x</span><p>p</p>a<br>b'],
    ['nested', '<div><b><i>deep</i></b></div>'],
    ['misnested', '<b><i>x</b>y</i>'],
    ['unclosed', '<div>x<span>y'],
    ['a paragraph around a block', '<p><div>x</div></p>'],
    ['a stray end tag after text', 'x</p></b>'],
    ['leading whitespace', ' \n\t<b>x</b>'],
    ['a line break alone', '<br>'],
    ['a note of the editor', 'Note 1: <b>plan</b> the <i>draft</i><div>second line</div>'],
  ])('%s', (_name, markup) => {
    expect(isPlainMarkup(markup)).toBe(true);
    expect(shown(sanitizeNoteMarkup(markup))).toBe(shown(purifyNoteMarkup(markup)));
  });

  // Each goes through the sanitiser: the result is exactly the sanitiser's.
  it.each([
    ['an attribute', '<b onclick="window.ran=1">x</b>'],
    ['a style attribute', '<span style="position: fixed">x</span>'],
    ['a space in the tag', '<b >x</b>'],
    ['a line break in the tag', '<div\n>x</div>'],
    ['a tab and a handler', '<span\tonclick=x>x</span>'],
    ['a self-closing break with a handler', '<br/onload=x>'],
    ['a self-closing break', '<br/>'],
    ['upper case', '<B>x</B>'],
    ['an end tag with a handler', '<b>x</b onclick=x>'],
    ['script', '<script>window.ran=1</script>'],
    ['style, near strong', '<style>*{}</style>'],
    ['strike, near s and strong', '<strike>x</strike>'],
    ['embed, near em', '<embed src=x>'],
    ['ul, near u', '<ul><li>x</li></ul>'],
    ['param, near p', '<param name=x>'],
    ['sup with a handler', '<sup onmouseover=x>1</sup>'],
    ['subx, near sub', '<subx>x</subx>'],
    ['an image', '<img src=x onerror=window.ran=1>'],
    ['a link', '<a href="javascript:x">x</a>'],
    ['svg', '<svg><script>x</script></svg>'],
    ['math', '<math><mi>x</mi></math>'],
    ['template', '<template><img src=x onerror=1></template>'],
    ['noscript', '<noscript><p title="</noscript><img src=x onerror=1>"></noscript>'],
    ['textarea', '<textarea></textarea>'],
    ['title', '<title>x</title>'],
    ['xmp', '<xmp><img src=x onerror=1></xmp>'],
    ['iframe', '<iframe src=x></iframe>'],
    ['a comment', '<!-- x --><b>y</b>'],
    ['a comment hiding a tag', '<!--<img src=x onerror=1>-->'],
    ['CDATA', '<![CDATA[<img src=x onerror=1>]]>'],
    ['a processing instruction', '<?xml x?>'],
    ['a tag inside a tag', '<b<img src=x onerror=1>>'],
    ['an unterminated tag', 'a<i'],
    ['a lone less-than sign', 'a < b'],
    ['a leading end tag', '</p>x'],
    ['a leading end tag after whitespace', '  </b>x'],
    ['a leading reference', '&#32;x'],
    ['a carriage return', 'a\r\nb'],
    ['a form feed', '\fa'],
    ['a NUL', 'a\0b'],
  ])('%s', (_name, markup) => {
    expect(isPlainMarkup(markup)).toBe(false);
    expect(sanitizeNoteMarkup(markup)).toBe(purifyNoteMarkup(markup));
  });

  it('shows what the sanitiser shows for every mix of plain pieces', () => {
    const pieces = [
      'a',
      ' ',
      '\n',
      '&amp;',
      '&',
      '&#32;',
      '&lt;b&gt;',
      '>',
      '<b>',
      '</b>',
      '<i>',
      '</i>',
      '<p>',
      '</p>',
      '<div>',
      '</div>',
      '<span>',
      '</span>',
      '<br>',
      '<sub>',
      '</sup>',
    ];
    let seed = 7;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
    let accepted = 0;
    for (let round = 0; round < 3000; round++) {
      const length = 1 + (next() % 8);
      let markup = '';
      for (let k = 0; k < length; k++) markup += pieces[next() % pieces.length];
      if (!isPlainMarkup(markup)) continue;
      accepted++;
      expect(shown(sanitizeNoteMarkup(markup)), JSON.stringify(markup)).toBe(
        shown(purifyNoteMarkup(markup)),
      );
    }
    expect(accepted).toBeGreaterThan(1500);
  });
});
