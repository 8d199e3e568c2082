import DOMPurify from 'dompurify';

// Elements a note never needs and that could reach beyond it: a style sheet would restyle the
// whole program, a form could submit somewhere.
const FORBID_TAGS = ['style', 'form', 'link', 'meta', 'base'];

// Formatting the editor itself writes. Without attributes none of them can load or run anything,
// so markup made of nothing else needs no sanitiser pass (which is by far the slowest part of
// showing a long list).
const PLAIN_TAG_NAMES = ['b', 'i', 'u', 'em', 'strong', 's', 'sub', 'sup', 'div', 'span', 'p'];
const PLAIN_START_TAGS = new Set(['<br>', ...PLAIN_TAG_NAMES.map((name) => `<${name}>`)]);
const PLAIN_END_TAGS = new Set(PLAIN_TAG_NAMES.map((name) => `</${name}>`));

// The sanitiser parses a whole document, the page a fragment; they differ only before the first
// text or start tag (where a document drops end tags and references to whitespace), and in
// characters the parser rewrites (carriage return, form feed, NUL). Such markup takes the
// sanitiser's path, so both paths always show the same thing.
const REWRITTEN_CHARACTER = /[\r\f\0]/;
const LEADING_WHITESPACE = /^[\t\n ]*/;

/**
 * Whether the markup is only text, character references and attribute-less formatting elements
 * (`b i u em strong s sub sup br div span p`), which the page can show without a sanitiser pass.
 */
export function isPlainMarkup(markup: string): boolean {
  if (REWRITTEN_CHARACTER.test(markup)) return false;
  const start = LEADING_WHITESPACE.exec(markup)?.[0].length ?? 0;
  if (markup[start] === '&' || markup.startsWith('</', start)) return false;
  let open = markup.indexOf('<', start);
  while (open !== -1) {
    const close = markup.indexOf('>', open);
    if (close === -1) return false;
    const tag = markup.slice(open, close + 1);
    if (!PLAIN_START_TAGS.has(tag) && !PLAIN_END_TAGS.has(tag)) return false;
    open = markup.indexOf('<', close);
  }
  return true;
}

/**
 * Note markup made safe to put into the page: no script element, event-handler attribute,
 * `javascript:` URL or similar survives, so nothing in a note (typed, pasted or imported) runs.
 * Run it every time note markup is put into the page. Plain formatting comes back as it is: put
 * into an element it shows exactly what the sanitised markup would.
 */
export function sanitizeNoteMarkup(markup: string): string {
  return isPlainMarkup(markup) ? markup : purifyNoteMarkup(markup);
}

/** The sanitiser's pass alone, for any markup. */
export function purifyNoteMarkup(markup: string): string {
  return DOMPurify.sanitize(markup, { FORBID_TAGS });
}
