/**
 * The delete dialog's line on what deleting a positional takes with it: its notes go from the
 * collection and from every other positional too.
 */
export function positionalDeletionText(noteCount: number): string {
  if (noteCount === 0) return 'This deletes no notes: the positional is empty.';
  const notes = noteCount === 1 ? '1 note' : `${noteCount.toLocaleString('en')} notes`;
  return `This deletes ${notes} from the collection and every positional.`;
}
