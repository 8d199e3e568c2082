import { describe, expect, it } from 'vitest';
import { sanitizeNoteMarkup } from './sanitize';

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
