import type { KeyBinding } from '../keys/key-binding';

/** What the branch keys do, in a note and on its holder alike. */
export type BranchKeyAction = 'branchUp' | 'branchDown' | 'branchIndent' | 'branchOutdent';

const altShift = { ctrl: false, alt: true, shift: true } as const;

/** Alt+Shift with an arrow moves or shifts the note together with its branch. */
export const branchKeys: readonly KeyBinding<BranchKeyAction>[] = [
  { key: 'ArrowUp', ...altShift, action: 'branchUp', does: 'Move the note with its branch up' },
  {
    key: 'ArrowDown',
    ...altShift,
    action: 'branchDown',
    does: 'Move the note with its branch down',
  },
  {
    key: 'ArrowRight',
    ...altShift,
    action: 'branchIndent',
    does: 'Indent the note with its branch',
  },
  {
    key: 'ArrowLeft',
    ...altShift,
    action: 'branchOutdent',
    does: 'Outdent the note with its branch',
  },
];

/** Ctrl+. hides or shows the branch below the note. */
export const foldKey: KeyBinding<'fold'> = {
  key: '.',
  ctrl: true,
  action: 'fold',
  does: 'Fold or unfold the branch below the note',
};
