import { FocusMove } from '../shared/state/enums';

/** Where the editing focus goes when a note asks to move it. */
export type FocusStep =
  | { kind: 'focus'; index: number }
  | { kind: 'appendMode' }
  | { kind: 'newNoteAt'; index: number }
  | { kind: 'stay' };

/**
 * The step for a note at `index` of a list of `count` entries. For `AfterDelete` the count is
 * taken after the deletion.
 */
export function focusStep(
  count: number,
  index: number,
  reason: FocusMove,
  noteIsEmpty: boolean,
  positionalView: boolean,
): FocusStep {
  const focus = (target: number): FocusStep =>
    target >= 0 && target < count ? { kind: 'focus', index: target } : { kind: 'stay' };
  switch (reason) {
    case FocusMove.Enter:
      // In an outline Enter on a note with text starts a new note right below it.
      if (positionalView) {
        return noteIsEmpty ? focus(index + 1) : { kind: 'newNoteAt', index: index + 1 };
      }
      return index + 1 < count ? focus(index + 1) : { kind: 'appendMode' };
    case FocusMove.ArrowUp:
      return focus(index - 1);
    case FocusMove.ArrowDown:
      return focus(index + 1);
    case FocusMove.AfterDelete:
      return index < count ? focus(index) : focus(index - 1);
  }
}
