import {
  editModes,
  POSITIONAL_GROUP_ID,
  type EditMode,
  type PositionalOption,
  type SortGroup,
  type SortOption,
} from '../shared/state/menus';
import type { Theme } from '../shared/state/themes';

/** A view of the collection page: a date order, or one of the collection's positionals. */
export type ViewOption = SortOption | PositionalOption;

export const APPEND_MODE_ID = 1;
export const FREE_EDIT_MODE_ID = 2;
export const READ_ONLY_MODE_ID = 3;

/** The mode with this id; Append when there is none. */
export function resolveEditMode(modeId: number): EditMode {
  return editModes.find((mode) => mode.id === modeId) ?? (editModes[0] as EditMode);
}

/**
 * The option `optionId` of group `groupId`; when either is unknown (a deleted positional, say),
 * the first option of the first group: "Date Added:" "Old to New".
 */
export function resolveViewMode(
  groups: readonly SortGroup[],
  groupId: number,
  optionId: number,
): ViewOption {
  const option = findViewOption(groups, groupId, optionId);
  const first = groups[0]?.options[0];
  if (option) return option;
  if (!first) throw new Error('the view menu has no options');
  return first;
}

/**
 * The date order named by group `groupId` and option `optionId` when it is one, else null. It
 * does not depend on the collection's positionals, so it is known before they are listed.
 */
export function storedDateView(
  groups: readonly SortGroup[],
  groupId: number,
  optionId: number,
): SortOption | null {
  if (groupId === POSITIONAL_GROUP_ID) return null;
  const option = findViewOption(groups, groupId, optionId);
  return option?.isSortable ? option : null;
}

function findViewOption(
  groups: readonly SortGroup[],
  groupId: number,
  optionId: number,
): ViewOption | undefined {
  const group = groups.find((candidate) => candidate.id === groupId);
  return group?.options.find((candidate) => candidate.id === optionId);
}

/** The theme with this id, else the first of the list; none when the list is empty. */
export function resolveTheme(themes: readonly Theme[], themeId: number): Theme | null {
  return themes.find((theme) => theme.id === themeId) ?? themes[0] ?? null;
}

export function isDateView(view: ViewOption): view is SortOption {
  return view.isSortable;
}
