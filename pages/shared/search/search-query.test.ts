import { describe, expect, it } from 'vitest';
import { matchesBroadly, toMatchExpression } from './search-query';

describe('toMatchExpression', () => {
  it.each([
    // what is typed, what the index is asked
    ['', null],
    ['   ', null],
    ['draft', '"draft" *'],
    ['draft ', '"draft"'],
    ['  two words', '"two" "words" *'],
    ['Résumé', '"Résumé" *'],
    ['e\u0301te\u0301', '"été" *'], // decomposed accents are composed first
    ['"exact phrase"', '"exact phrase"'],
    ['"exact phrase" tail', '"exact phrase" "tail" *'],
    ['before "exact phrase"', '"before" "exact phrase"'],
    // a stray quote is a space
    ['"unclosed words', '"unclosed" "words" *'],
    ['"one" "two', '"one" "two" *'],
    ['say"what', '"say" "what" *'],
    // the index's operators and punctuation are plain text, or nothing
    ['AND', '"AND" *'],
    ['NOT this OR that', '"NOT" "this" "OR" "that" *'],
    ['NEAR(a b)', '"NEAR a" "b" *'],
    ['text:word', '"text word" *'],
    ['-', null],
    ['* ^ + ( ) : -', null],
    ['"" "  "', null],
    ['a*', '"a" *'],
    ['^start', '"start" *'],
    // a word of several pieces matches them in a row
    ['e-mail', '"e mail" *'],
    ['3.14 ', '"3 14"'],
    ['日本語', '"日本語" *'],
  ])('%j is asked as %j', (typed, expected) => {
    expect(toMatchExpression(typed)).toBe(expected);
  });
});

describe('matchesBroadly', () => {
  it.each([
    ['r', true],
    ['é', true],
    ['日', true],
    ['日本', true],
    ['日本語', false],
    ['re', true],
    ['rec', false],
    ['r ', false], // a whole word "r", not a prefix
    ['"r"', false],
    ['a b', false],
    ['x r', false],
  ])('%j: %s', (typed, broad) => {
    expect(matchesBroadly(toMatchExpression(typed) ?? '')).toBe(broad);
  });
});
