// Many rows of one insert sent as a single command. Each row still runs as its own statement,
// in its own transaction and in list order; only the round trips between rows go away.
import type { JsonValue } from '../bridge/wire';

/** Rows sent in one command: enough to make round trips rare, small enough to keep texts short. */
export const ROWS_PER_COMMAND = 500;

/** What stands between two statements of one text. */
export const STATEMENT_SEPARATOR = ';\n';

const PARAMETER = /\$(\d+)/g;

/** `statement` with its parameters $1, $2, … moved up by `offset`. */
export function renumbered(statement: string, offset: number): string {
  return statement.replace(PARAMETER, (_, n: string) => `$${Number(n) + offset}`);
}

/**
 * One text holding `statement` once per row, each copy with parameters of its own, and the
 * values of every row in order. Each row must hold exactly the statement's values.
 */
export function statementPerRow(
  statement: string,
  rows: readonly JsonValue[][],
): { query: string; values: JsonValue[] } {
  const width = rows[0]?.length ?? 0;
  const copies: string[] = [];
  const values: JsonValue[] = [];
  rows.forEach((row, i) => {
    if (row.length !== width) throw new Error('every row must hold the same number of values');
    copies.push(renumbered(statement, i * width));
    values.push(...row);
  });
  return { query: copies.join(STATEMENT_SEPARATOR), values };
}

/** `items` cut into consecutive pieces of at most `size`. */
export function batches<T>(items: readonly T[], size: number = ROWS_PER_COMMAND): T[][] {
  const pieces: T[][] = [];
  for (let start = 0; start < items.length; start += size) {
    pieces.push(items.slice(start, start + size));
  }
  return pieces;
}
