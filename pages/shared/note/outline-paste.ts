// Plain text pasted into a note of an outline, read as an outline of its own: one line a note.

/** A pasted line: its text without indentation or list marker, and its depth among the lines. */
export interface PastedLine {
  text: string;
  depth: number;
}

// A list marker: "-", "*", "+" or a number with "." or ")", then a space or the line's end.
const MARKER = /^(?:[-*+]|\d{1,9}[.)])(?:[ \t]+|$)/;
const LEADING_BLANKS = /^[ \t]*/;
const TAB_WIDTH = 4;

/** The column a line's text starts at, a tab reaching the next multiple of four. */
function indentColumn(blanks: string): number {
  let column = 0;
  for (const character of blanks) {
    column = character === '\t' ? (Math.floor(column / TAB_WIDTH) + 1) * TAB_WIDTH : column + 1;
  }
  return column;
}

/**
 * The notes a pasted text makes when it reads as an outline: at least two lines with text, and
 * at least one of them starting with a list marker or indented by spaces or tabs. Otherwise null,
 * and the text pastes as text. A line is one level deeper than the line above it when it is
 * indented further, and as deep as the nearest line above it indented as far or less when it is
 * not, so a line never goes more than one level deeper than the line above it. Lines left empty
 * once their marker is taken off make no note.
 */
export function outlineLines(text: string): PastedLine[] | null {
  const lines = text.split(/\r\n|\r|\n/).filter((line) => line.trim() !== '');
  if (lines.length < 2) return null;
  let outlined = false;
  // The indentation columns of the levels open down to the line above.
  const columns: number[] = [];
  const pasted: PastedLine[] = [];
  for (const line of lines) {
    const blanks = LEADING_BLANKS.exec(line)?.[0] ?? '';
    const rest = line.slice(blanks.length);
    const marker = MARKER.exec(rest)?.[0] ?? '';
    if (blanks !== '' || marker !== '') outlined = true;
    const column = indentColumn(blanks);
    while (columns.length > 0 && columns[columns.length - 1]! > column) columns.pop();
    if (columns.length === 0 || columns[columns.length - 1]! < column) columns.push(column);
    const content = rest.slice(marker.length).trim();
    if (content !== '') pasted.push({ text: content, depth: columns.length - 1 });
  }
  return outlined && pasted.length > 0 ? pasted : null;
}
