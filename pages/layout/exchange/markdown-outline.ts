// Outlines as Markdown: one list item per note, nested by depth. Loaded only when a Markdown file
// is written or read, so its parser and writer stay out of the pages' first scripts.

import type {
  BlockContent,
  DefinitionContent,
  List,
  ListItem,
  Nodes,
  PhrasingContent,
  Root,
  RootContent,
} from 'mdast';
import { fromMarkdown } from 'mdast-util-from-markdown';
import {
  gfmStrikethroughFromMarkdown,
  gfmStrikethroughToMarkdown,
} from 'mdast-util-gfm-strikethrough';
import { toMarkdown } from 'mdast-util-to-markdown';
import { gfmStrikethrough } from 'micromark-extension-gfm-strikethrough';
import { isBlankMarkup } from '../../shared/note/blank-markup';
import { sanitizeNoteMarkup } from '../../shared/note/sanitize';
import { escapeMarkupText } from '../../shared/note/markup-text';
import { MARKS, noteRuns, type Mark, type Run } from './note-runs';
import { MAX_OUTLINE_DEPTH, TOO_DEEP, type OutlineItem, type ReadOutline } from './outline-items';

export const NOT_READABLE_MARKDOWN = 'This file could not be read as Markdown.';

// Underline has no Markdown syntax of its own; inline HTML is what CommonMark passes through.
const UNDERLINE_OPEN = '<u>';
const UNDERLINE_CLOSE = '</u>';

// --- Writing ------------------------------------------------------------------------------------

/** Runs as Markdown's inline nodes, each mark nesting in `MARKS` order, so equal runs write alike. */
function phrasingOf(runs: readonly Run[], level = 0): PhrasingContent[] {
  const mark = MARKS[level];
  if (mark === undefined) {
    return runs.map((run) =>
      'lineBreak' in run ? { type: 'break' } : { type: 'text', value: run.text },
    );
  }
  const marked = (run: Run) => 'text' in run && run.marks.has(mark);
  const nodes: PhrasingContent[] = [];
  for (let start = 0; start < runs.length;) {
    const inside = marked(runs[start]!);
    let end = start;
    while (end < runs.length && marked(runs[end]!) === inside) end++;
    const inner = phrasingOf(runs.slice(start, end), level + 1);
    nodes.push(...(inside ? wrapped(mark, inner) : inner));
    start = end;
  }
  return nodes;
}

function wrapped(mark: Mark, children: PhrasingContent[]): PhrasingContent[] {
  switch (mark) {
    case 'bold':
      return [{ type: 'strong', children }];
    case 'italic':
      return [{ type: 'emphasis', children }];
    case 'strike':
      return [{ type: 'delete', children }];
    case 'underline':
      return [
        { type: 'html', value: UNDERLINE_OPEN },
        ...children,
        { type: 'html', value: UNDERLINE_CLOSE },
      ];
  }
}

function listItem(markup: string): ListItem {
  const phrasing = phrasingOf(noteRuns(markup));
  return {
    type: 'listItem',
    spread: false,
    children: phrasing.length > 0 ? [{ type: 'paragraph', children: phrasing }] : [],
  };
}

/**
 * The outline as a Markdown list: one item per note, a note's list nested in the item of the note
 * above it that is one level shallower. A note deeper than the one above it by more than a level
 * gets empty items between them (Markdown nests one level at a time); reading leaves those out
 * again. `ordered(depth)` says whether that level's items are numbered ("1.") or bulleted ("-").
 */
export function outlineAsMarkdown(
  items: readonly OutlineItem[],
  ordered: (depth: number) => boolean,
): string {
  const root: Root = { type: 'root', children: [] };
  // The open list of each level down to the item last placed.
  const lists: List[] = [];
  for (const item of items) {
    lists.length = Math.min(lists.length, item.depth + 1);
    while (lists.length <= item.depth) {
      const depth = lists.length;
      const list: List = { type: 'list', ordered: ordered(depth), spread: false, children: [] };
      if (list.ordered) list.start = 1;
      const parent = lists[depth - 1];
      if (!parent) root.children.push(list);
      else {
        let holder = parent.children[parent.children.length - 1];
        if (!holder) parent.children.push((holder = listItem('')));
        holder.children.push(list);
      }
      lists.push(list);
    }
    lists[item.depth]!.children.push(listItem(item.markup));
  }
  if (root.children.length === 0) return '';
  return toMarkdown(root, {
    extensions: [gfmStrikethroughToMarkdown()],
    bullet: '-',
    emphasis: '*',
    strong: '*',
    // Every item's text starts at the next multiple of four columns, and its nested list is
    // indented to that column: CommonMark nests a list by the parent's content column, and
    // Python-Markdown by four spaces, so both read the same outline.
    listItemIndent: 'tab',
  });
}

// --- Reading ------------------------------------------------------------------------------------

/** Inline nodes as note markup: text escaped, inline HTML left for the sanitiser. */
function markupOf(nodes: readonly PhrasingContent[]): string {
  return nodes
    .map((node): string => {
      switch (node.type) {
        case 'text':
          return escapeMarkupText(node.value);
        case 'inlineCode':
          return escapeMarkupText(node.value);
        case 'break':
          return '<br>';
        case 'html':
          return node.value;
        case 'strong':
          return `<b>${markupOf(node.children)}</b>`;
        case 'emphasis':
          return `<i>${markupOf(node.children)}</i>`;
        case 'delete':
          return `<s>${markupOf(node.children)}</s>`;
        case 'link':
        case 'linkReference':
          return markupOf(node.children);
        case 'image':
        case 'imageReference':
          return escapeMarkupText(node.alt ?? '');
        default:
          return '';
      }
    })
    .join('');
}

/** The markup of a block that holds a note's text; null for blocks that hold none. */
function blockMarkup(node: RootContent): string | null {
  switch (node.type) {
    case 'paragraph':
    case 'heading':
      return markupOf(node.children);
    case 'code':
      return escapeMarkupText(node.value).replace(/\n/g, '<br>');
    case 'html':
      return node.value;
    default:
      return null;
  }
}

type Task = { node: Nodes; depth: number };

// What can open nested blocks at a line's start: indentation, quote marks and list markers.
const CONTAINER_PREFIX = /^(?:[ \t>]|[-*+](?=[ \t])|\d{1,9}[.)](?=[ \t]))*/gm;
// Room for the deepest outline allowed, written four columns a level.
const LONGEST_PREFIX = 8 * MAX_OUTLINE_DEPTH;

/**
 * Whether a line opens more nested blocks than an outline of the allowed depth needs. Checked
 * before parsing: the parser's time grows with the square of the nesting (50,000 quote marks
 * took a minute), so such a file is refused before it is given to it.
 */
function nestsTooDeep(text: string): boolean {
  for (const match of text.matchAll(CONTAINER_PREFIX)) {
    if (match[0].length > LONGEST_PREFIX) return true;
  }
  return false;
}

/**
 * The notes of a Markdown file: each list item a note at its list's depth (the items of a list
 * nested in an item one level deeper), each paragraph, heading, code block or HTML block outside
 * lists a note at the top level. An item's further paragraphs join its note on lines of their
 * own. Inline HTML is kept as markup and sanitised, like every note's text; items that show
 * nothing are left out, their nested items keeping their depths.
 */
export function readMarkdownOutline(text: string): ReadOutline {
  if (nestsTooDeep(text)) throw new Error(TOO_DEEP);
  let root: Root;
  try {
    root = fromMarkdown(text, {
      extensions: [gfmStrikethrough()],
      mdastExtensions: [gfmStrikethroughFromMarkdown()],
    });
  } catch {
    throw new Error(NOT_READABLE_MARKDOWN);
  }
  const items: OutlineItem[] = [];
  const orderedDepths: boolean[] = [];
  const addNote = (markup: string, depth: number) => {
    const safe = sanitizeNoteMarkup(markup);
    if (!isBlankMarkup(safe)) items.push({ markup: safe, depth });
  };
  // A stack of its own, in reverse document order: a file may nest deeper than a call stack goes.
  const stack: Task[] = [];
  const pushAll = (nodes: readonly Nodes[], depth: number) => {
    for (let index = nodes.length - 1; index >= 0; index--) {
      stack.push({ node: nodes[index]!, depth });
    }
  };
  pushAll(root.children, 0);
  while (stack.length > 0) {
    const { node, depth } = stack.pop()!;
    if (depth > MAX_OUTLINE_DEPTH) throw new Error(TOO_DEEP);
    if (node.type === 'list') {
      orderedDepths[depth] ??= node.ordered === true;
      pushAll(node.children, depth);
    } else if (node.type === 'listItem') {
      const own: string[] = [];
      const below: (BlockContent | DefinitionContent)[] = [];
      for (const child of node.children) {
        const markup = blockMarkup(child);
        if (markup !== null) own.push(markup);
        else below.push(child);
      }
      addNote(own.join('<br>'), depth);
      pushAll(below, depth + 1);
    } else if (node.type === 'blockquote') {
      pushAll(node.children, depth);
    } else if (node.type !== 'root') {
      const markup = blockMarkup(node as RootContent);
      if (markup !== null) addNote(markup, depth);
    }
  }
  return { items, title: null, orderedDepths };
}
