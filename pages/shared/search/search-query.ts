// What the user types into the search field, read as a query of the full-text index. The index's
// own syntax (operators, columns, parentheses) is never exposed: every word goes in quotes, so no
// query fails to parse, whatever it holds.

/** Letters, digits and the marks that belong to them: what a word of the index is made of. */
const WORD_PIECE = /[\p{L}\p{N}\p{M}]+/gu;
const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;
const SPACE = /\s/u;

interface Chunk {
  text: string;
  quoted: boolean;
  /** Where it ends in the query: a chunk ending the query is still being typed. */
  end: number;
}

/**
 * The index query (an FTS5 match expression) for `text`, or null when it holds no word to look
 * for. Every word must match; the last word also matches as a prefix while it is being typed (no
 * space after it); words in a pair of double quotes match as a phrase. A quote with no partner is
 * read as a space. A word of several pieces ("e-mail", "3.14") matches its pieces in a row.
 * Case and accents are left to the index, which ignores both.
 */
export function toMatchExpression(text: string): string | null {
  const query = text.normalize('NFC');
  const phrases = chunks(query)
    .map((chunk) => ({ ...chunk, pieces: wordPieces(chunk.text) }))
    .filter((chunk) => chunk.pieces.length > 0);
  const last = phrases.at(-1);
  if (!last) return null;
  const typing = !last.quoted && last.end === query.length;
  return phrases
    .map((phrase) => `"${phrase.pieces.join(' ')}"${phrase === last && typing ? ' *' : ''}`)
    .join(' ');
}

/** The longest start of a word that, typed alone, matches too broadly to rank. */
const BROAD_PREFIX_LENGTH = 2;

/**
 * Whether `expression` (from toMatchExpression) is one word of one or two characters being
 * typed: it matches a large part of the notes (a tenth or more of 100,000), ranking them all
 * costs several frames, and the best of so many matches means little.
 */
export function matchesBroadly(expression: string): boolean {
  const single = /^"([^" ]+)" \*$/u.exec(expression);
  return single !== null && [...(single[1] ?? '')].length <= BROAD_PREFIX_LENGTH;
}

function wordPieces(text: string): string[] {
  return (text.match(WORD_PIECE) ?? []).filter((piece) => LETTER_OR_DIGIT.test(piece));
}

/** The query's words (runs between spaces and quotes) and quoted phrases, in order. */
function chunks(query: string): Chunk[] {
  const opening = openingQuotes(query);
  const found: Chunk[] = [];
  let i = 0;
  while (i < query.length) {
    const char = query[i] as string;
    if (char === '"' && opening.has(i)) {
      const end = query.indexOf('"', i + 1);
      found.push({ text: query.slice(i + 1, end), quoted: true, end: end + 1 });
      i = end + 1;
    } else if (char === '"' || SPACE.test(char)) {
      i++;
    } else {
      const start = i;
      while (i < query.length && query[i] !== '"' && !SPACE.test(query[i] as string)) i++;
      found.push({ text: query.slice(start, i), quoted: false, end: i });
    }
  }
  return found;
}

/** The positions of the quotes that open a pair; the last quote of an odd count has none. */
function openingQuotes(query: string): Set<number> {
  const quotes: number[] = [];
  for (let i = 0; i < query.length; i++) if (query[i] === '"') quotes.push(i);
  const opening = new Set<number>();
  for (let q = 0; q + 1 < quotes.length; q += 2) opening.add(quotes[q] as number);
  return opening;
}
