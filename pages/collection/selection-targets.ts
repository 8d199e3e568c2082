import { CopyAction } from '../shared/state/enums';

/** A place the selected notes can go: a positional, or a collection. */
export interface TransferTarget {
  id: number;
  name: string;
}

/** The dialog's texts for each action: title word, approve button, message without targets. */
export const transferTexts: Record<
  CopyAction,
  { verb: string; noTarget: string; targetsArePositionals: boolean }
> = {
  [CopyAction.CopyToPositional]: {
    verb: 'Copy',
    noTarget: 'There are no positionals to copy notes to.',
    targetsArePositionals: true,
  },
  [CopyAction.CopyToCollection]: {
    verb: 'Copy',
    noTarget: 'There are no collections to copy notes to.',
    targetsArePositionals: false,
  },
  [CopyAction.CutToCollection]: {
    verb: 'Cut',
    noTarget: 'There are no collections to cut notes to.',
    targetsArePositionals: false,
  },
};

/** "Copy 3 notes to..." */
export function transferTitle(action: CopyAction, count: number): string {
  return `${transferTexts[action].verb} ${count} notes to...`;
}

/**
 * The targets offered: the given candidates without the one already shown (the shown positional,
 * or the shown collection), in the order given.
 */
export function transferTargets(
  candidates: readonly TransferTarget[],
  shownId: number | null,
): TransferTarget[] {
  return candidates
    .filter((candidate) => candidate.id !== shownId)
    .map(({ id, name }) => ({ id, name }));
}
