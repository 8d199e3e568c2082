// What a list can ask of a drawn note from outside it (a key pressed on its holder): the note
// does it the way its own keys do, so an edit under way is finished first.

export interface NoteCommands {
  /** Deletes the whole note, as its Delete key does; the focus then goes to a holder. */
  remove(): void;
  /** Takes the note out of the positional shown, as its Shift+Delete does. */
  removeFromPositional(): void;
}

const registered = new WeakMap<Element, NoteCommands>();

/** The note drawn in `content` answers these commands until it is taken down. */
export function registerNoteCommands(content: Element, commands: NoteCommands): () => void {
  registered.set(content, commands);
  return () => registered.delete(content);
}

/** The commands of the note drawn in `content`, if one is. */
export function noteCommands(content: Element | null): NoteCommands | undefined {
  return content ? registered.get(content) : undefined;
}
