// Outlines as OPML 2.0: one `outline` element per note, nested by depth, its `text` attribute
// holding the note's markup (OPML's `text` may carry HTML). Parsed and written by the web view's
// own XML parser and serialiser.

import { isBlankMarkup } from '../../shared/note/blank-markup';
import { sanitizeNoteMarkup } from '../../shared/note/sanitize';
import { MAX_OUTLINE_DEPTH, TOO_DEEP, type OutlineItem, type ReadOutline } from './outline-items';

export const NOT_WELL_FORMED = 'This file is not well-formed XML.';
export const NOT_OPML = 'This is not an OPML file.';
export const DOCUMENT_TYPE_REFUSED =
  'This file declares a document type; OPML files have none, and its entities are not read.';

// XML turns each line break and tab of an attribute value into a space when it is read, so the
// markup is written with them as spaces (which is how a note draws them).
const ATTRIBUTE_WHITESPACE = /[\t\n\r]/g;

/**
 * The outline as an OPML 2.0 document titled `title`: each note an `outline` inside the one of
 * the note above it that is one level shallower (with empty ones between when it is deeper by
 * more than a level; reading leaves them out again). Indented two spaces a level. The head holds
 * only the title, so writing the same outline twice gives the same bytes.
 */
export function outlineAsOpml(title: string, items: readonly OutlineItem[]): string {
  const doc = document.implementation.createDocument(null, 'opml', null);
  const opml = doc.documentElement;
  opml.setAttribute('version', '2.0');
  const head = doc.createElement('head');
  const titleElement = doc.createElement('title');
  titleElement.textContent = title;
  indent(head, 2);
  head.appendChild(titleElement);
  indent(head, 1);
  const body = doc.createElement('body');
  indent(opml, 1);
  opml.appendChild(head);
  indent(opml, 1);
  opml.appendChild(body);
  indent(opml, 0);
  writeBranches(body, nestedItems(items), 2);
  indent(body, 1);
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(doc)}\n`;
}

/** An item with the items nested in it; a gap left by a jump of depth has empty markup. */
interface Branch {
  markup: string;
  children: Branch[];
}

/** The items as a tree: an item belongs to the item above it that is one level shallower. */
function nestedItems(items: readonly OutlineItem[]): Branch[] {
  const roots: Branch[] = [];
  // The branch of each level down to the item last placed.
  const path: Branch[] = [];
  const siblingsAt = (depth: number) => (depth === 0 ? roots : path[depth - 1]!.children);
  for (const item of items) {
    path.length = Math.min(path.length, item.depth);
    while (path.length < item.depth) {
      const siblings = siblingsAt(path.length);
      let last = siblings[siblings.length - 1];
      if (!last) siblings.push((last = { markup: '', children: [] }));
      path.push(last);
    }
    const branch = { markup: item.markup, children: [] };
    siblingsAt(item.depth).push(branch);
    path.push(branch);
  }
  return roots;
}

function writeBranches(parent: Element, branches: readonly Branch[], level: number): void {
  const doc = parent.ownerDocument;
  for (const branch of branches) {
    indent(parent, level);
    const element = doc.createElement('outline');
    const markup = branch.markup === '' ? '' : sanitizeNoteMarkup(branch.markup);
    element.setAttribute('text', markup.replace(ATTRIBUTE_WHITESPACE, ' '));
    parent.appendChild(element);
    if (branch.children.length > 0) {
      writeBranches(element, branch.children, level + 1);
      indent(element, level);
    }
  }
}

/** A line break and two spaces a level before the next child of `parent`. */
function indent(parent: Element, level: number): void {
  parent.appendChild(parent.ownerDocument.createTextNode('\n' + '  '.repeat(level)));
}

// A document type may define entities, whose expansion can take a small file to gigabytes; OPML
// uses none, so a file that declares one is refused before it is parsed.
const DOCUMENT_TYPE = /<!DOCTYPE|<!ENTITY/i;

/**
 * The notes of an OPML file: each `outline` of its body a note at its nesting depth, its `text`
 * read as markup and sanitised. Outlines whose text shows nothing are left out, the ones nested
 * in them keeping their depths. The title is the head's, when it has one. Throws an error with a
 * text for the user when the file is not well-formed OPML.
 */
export function readOpmlOutline(text: string): ReadOutline {
  if (DOCUMENT_TYPE.test(text)) throw new Error(DOCUMENT_TYPE_REFUSED);
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length > 0 || doc.doctype !== null) {
    throw new Error(NOT_WELL_FORMED);
  }
  const opml = doc.documentElement;
  const body = [...opml.children].find((child) => child.localName === 'body');
  if (opml.localName !== 'opml' || !body) throw new Error(NOT_OPML);
  const head = [...opml.children].find((child) => child.localName === 'head');
  const titleElement = head && [...head.children].find((child) => child.localName === 'title');
  const title = titleElement?.textContent?.trim() || null;
  const items: OutlineItem[] = [];
  // A stack of its own, in reverse document order: nesting is not bounded by the file.
  const stack: { element: Element; depth: number }[] = [];
  const pushChildren = (parent: Element, depth: number) => {
    const outlines = [...parent.children].filter((child) => child.localName === 'outline');
    for (let index = outlines.length - 1; index >= 0; index--) {
      stack.push({ element: outlines[index]!, depth });
    }
  };
  pushChildren(body, 0);
  while (stack.length > 0) {
    const { element, depth } = stack.pop()!;
    if (depth > MAX_OUTLINE_DEPTH) throw new Error(TOO_DEEP);
    const markup = sanitizeNoteMarkup(element.getAttribute('text') ?? '');
    if (!isBlankMarkup(markup)) items.push({ markup, depth });
    pushChildren(element, depth + 1);
  }
  return { items, title, orderedDepths: [] };
}
