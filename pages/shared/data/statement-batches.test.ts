import { describe, expect, it } from 'vitest';
import { batches, renumbered, statementPerRow } from './statement-batches';

describe('renumbered', () => {
  it.each([
    ['VALUES ($1, $2)', 0, 'VALUES ($1, $2)'],
    ['VALUES ($1, $2)', 2, 'VALUES ($3, $4)'],
    ['SET a = $2 WHERE b = $1 OR c = $2', 10, 'SET a = $12 WHERE b = $11 OR c = $12'],
    ['VALUES ($9, $10)', 991, 'VALUES ($1000, $1001)'],
    ["VALUES ('no parameters')", 4, "VALUES ('no parameters')"],
  ])('%s moved by %i', (statement, offset, expected) => {
    expect(renumbered(statement, offset)).toBe(expected);
  });
});

describe('statementPerRow', () => {
  it('gives every row its own parameters and lists the values row after row', () => {
    const { query, values } = statementPerRow('INSERT INTO t (a, b) VALUES ($1, $2)', [
      ['x', 1],
      ["y'); DROP TABLE t; --", null],
      ['z', 3],
    ]);
    expect(query).toBe(
      'INSERT INTO t (a, b) VALUES ($1, $2);\n' +
        'INSERT INTO t (a, b) VALUES ($3, $4);\n' +
        'INSERT INTO t (a, b) VALUES ($5, $6)',
    );
    // Values are only ever bound, never put into the text.
    expect(values).toEqual(['x', 1, "y'); DROP TABLE t; --", null, 'z', 3]);
  });

  it('refuses rows of different widths', () => {
    expect(() => statementPerRow('VALUES ($1, $2)', [['a', 1], ['b']])).toThrow();
  });

  it('makes an empty text of no rows', () => {
    expect(statementPerRow('VALUES ($1)', [])).toEqual({ query: '', values: [] });
  });
});

describe('batches', () => {
  it.each([
    [0, 3, []],
    [2, 3, [2]],
    [3, 3, [3]],
    [7, 3, [3, 3, 1]],
  ])('%i items in pieces of %i', (count, size, sizes) => {
    const items = Array.from({ length: count }, (_, i) => i);
    const pieces = batches(items, size);
    expect(pieces.map((piece) => piece.length)).toEqual(sizes);
    expect(pieces.flat()).toEqual(items);
  });
});
