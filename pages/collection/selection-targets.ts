import { CopyAction } from '../shared/state/enums';

/** A place the selected notes can go: a positional, or a collection. */
export interface TransferTarget {
  id: number;
  name: string;
}

/** What the dialog of an action says and offers. */
export interface TransferTexts {
  /** The title's first word and the approve button. */
  verb: string;
  /** Said instead of the targets when there are none. */
  noTarget: string;
  /** Said under the target: what becomes of the notes, where that is not plain from the verb. */
  outcome?: string;
  targetsArePositionals: boolean;
  /** Whether the positional shown is a target too (its notes are placed there already for a copy). */
  offersShownTarget?: boolean;
}

/** The dialog's texts for each action. */
export const transferTexts: Record<CopyAction, TransferTexts> = {
  [CopyAction.CopyToPositional]: {
    verb: 'Copy',
    noTarget: 'There are no positionals to copy notes to.',
    outcome: 'The notes will appear in both positionals; changes show in both.',
    targetsArePositionals: true,
  },
  [CopyAction.DuplicateToPositional]: {
    verb: 'Duplicate',
    noTarget: 'There are no positionals to duplicate notes to.',
    outcome: 'New notes with the same text are added at the end; changing one leaves the other.',
    targetsArePositionals: true,
    offersShownTarget: true,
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
