import { describe, expect, it } from 'vitest';
import { FocusMove } from '../shared/state/enums';
import { focusStep } from './focus-moves';

const { Enter, ArrowUp, ArrowDown, AfterDelete } = FocusMove;

describe('focusStep in a date view', () => {
  it.each([
    ['Enter in the middle', 3, 1, Enter, { kind: 'focus', index: 2 }],
    ['Enter on the last note', 3, 2, Enter, { kind: 'appendMode' }],
    ['ArrowUp', 3, 1, ArrowUp, { kind: 'focus', index: 0 }],
    ['ArrowUp on the first note', 3, 0, ArrowUp, { kind: 'stay' }],
    ['ArrowDown', 3, 1, ArrowDown, { kind: 'focus', index: 2 }],
    ['ArrowDown on the last note', 3, 2, ArrowDown, { kind: 'stay' }],
    ['after deleting a middle note', 2, 1, AfterDelete, { kind: 'focus', index: 1 }],
    ['after deleting the last note', 2, 2, AfterDelete, { kind: 'focus', index: 1 }],
    ['after deleting the only note', 0, 0, AfterDelete, { kind: 'stay' }],
  ])('%s', (_name, count, index, reason, step) => {
    expect(focusStep(count, index, reason, false, false)).toEqual(step);
  });
});

describe('focusStep in a positional view', () => {
  it.each([
    ['Enter on a note with text', 3, 1, Enter, false, { kind: 'newNoteAt', index: 2 }],
    ['Enter on the last note with text', 3, 2, Enter, false, { kind: 'newNoteAt', index: 3 }],
    ['Enter on an empty note', 3, 1, Enter, true, { kind: 'focus', index: 2 }],
    ['Enter on an empty last note', 3, 2, Enter, true, { kind: 'stay' }],
    ['ArrowUp on the first note', 3, 0, ArrowUp, false, { kind: 'stay' }],
    ['ArrowDown', 3, 0, ArrowDown, true, { kind: 'focus', index: 1 }],
  ])('%s', (_name, count, index, reason, empty, step) => {
    expect(focusStep(count, index, reason, empty, true)).toEqual(step);
  });
});
