import DOMPurify from 'dompurify';

// Elements a note never needs and that could reach beyond it: a style sheet would restyle the
// whole program, a form could submit somewhere.
const FORBID_TAGS = ['style', 'form', 'link', 'meta', 'base'];

/**
 * Note markup made safe to put into the page: no script element, event-handler attribute,
 * `javascript:` URL or similar survives, so nothing in a note (typed, pasted or imported) runs.
 * Run it every time note markup is put into the page.
 */
export function sanitizeNoteMarkup(markup: string): string {
  return DOMPurify.sanitize(markup, { FORBID_TAGS });
}
