// A note's markup as runs of formatted text: the one form both written formats are made from.

/** The formatting a run of text can carry, in the order the written forms nest it. */
export const MARKS = ['bold', 'italic', 'strike', 'underline'] as const;
export type Mark = (typeof MARKS)[number];

/** A stretch of text with its formatting, or a line break inside the note. */
export type Run = { text: string; marks: ReadonlySet<Mark> } | { lineBreak: true };

const MARK_OF_TAG: Record<string, Mark> = {
  B: 'bold',
  STRONG: 'bold',
  I: 'italic',
  EM: 'italic',
  S: 'strike',
  STRIKE: 'strike',
  DEL: 'strike',
  U: 'underline',
};

// Elements the editor starts a new line with (pasted markup brings the others).
const LINE_ELEMENTS = new Set(['DIV', 'P', 'LI', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'PRE']);

// White space the page collapses when it draws a note; a no-break space is kept.
const COLLAPSIBLE = /[ \t\n\r\f]+/g;

function sameMarks(a: ReadonlySet<Mark>, b: ReadonlySet<Mark>): boolean {
  return a.size === b.size && [...a].every((mark) => b.has(mark));
}

/**
 * The runs a note shows: text with bold, italic, strike-through and underline, and line breaks.
 * White space is collapsed as the page draws it and removed at the ends of lines, empty lines at
 * the note's ends are dropped, and runs of the same formatting are joined, so markup that looks
 * the same gives the same runs. Other elements give their text only. `markup` must be sanitised:
 * it is parsed in a template (nothing loads or runs), never put into the page.
 */
export function noteRuns(markup: string): Run[] {
  const box = document.createElement('template');
  box.innerHTML = markup;
  const lines: Run[][] = [];
  let line: Run[] = [];
  const endLine = () => {
    lines.push(line);
    line = [];
  };
  // Walked with a stack of its own: pasted markup may nest deeper than a call stack goes. A
  // line element's end is an entry of its own.
  type Step = { node: Node; marks: ReadonlySet<Mark> } | { lineElementEnd: true };
  const stack: Step[] = [];
  const pushChildren = (parent: Node, marks: ReadonlySet<Mark>) => {
    for (let child = parent.lastChild; child; child = child.previousSibling) {
      stack.push({ node: child, marks });
    }
  };
  pushChildren(box.content, new Set());
  while (stack.length > 0) {
    const step = stack.pop()!;
    // A line element starts and ends a line, unless the line is still empty: "a<div>b</div>"
    // is two lines, and so is "<div>a</div><div>b</div>".
    if ('lineElementEnd' in step) {
      if (line.length > 0) endLine();
      continue;
    }
    const { node, marks } = step;
    if (node.nodeType === Node.TEXT_NODE) {
      const text = (node.nodeValue ?? '').replace(COLLAPSIBLE, ' ');
      const last = line[line.length - 1];
      if (text === '') continue;
      if (last && 'text' in last && sameMarks(last.marks, marks)) last.text += text;
      else line.push({ text, marks });
      continue;
    }
    if (!(node instanceof Element)) continue;
    const name = node.tagName.toUpperCase();
    // A break always ends its line; one that ends a line element only ends it once.
    if (name === 'BR') {
      endLine();
      continue;
    }
    if (LINE_ELEMENTS.has(name)) {
      if (line.length > 0) endLine();
      stack.push({ lineElementEnd: true });
    }
    const mark = MARK_OF_TAG[name];
    pushChildren(node, mark ? new Set([...marks, mark]) : marks);
  }
  if (line.length > 0) endLine();
  return joinLines(lines);
}

/**
 * The lines joined by line breaks, each without spaces at its ends (and without the runs left
 * empty), and without empty lines before the first line of text or after the last.
 */
function joinLines(lines: Run[][]): Run[] {
  const trimmed = lines.map((runs) => {
    const first = runs[0];
    if (first && 'text' in first) first.text = first.text.replace(/^ +/, '');
    const last = runs[runs.length - 1];
    if (last && 'text' in last) last.text = last.text.replace(/ +$/, '');
    return runs.filter((run) => 'text' in run && run.text !== '');
  });
  while (trimmed.length > 0 && trimmed[trimmed.length - 1]!.length === 0) trimmed.pop();
  while (trimmed.length > 0 && trimmed[0]!.length === 0) trimmed.shift();
  const result: Run[] = [];
  trimmed.forEach((runs, index) => {
    if (index > 0) result.push({ lineBreak: true });
    result.push(...runs);
  });
  return result;
}
