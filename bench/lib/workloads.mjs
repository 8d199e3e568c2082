// The data the benchmarks work on: a 10,000-note collection seeded into notes.db, the same
// notes as an exchange record for the import, and as SQL statements for the sqlite3 baseline.
export const NOTE_COUNT = 10000;
export const POSITIONAL_COUNT = 3;
/** The positional of the seeded collection that holds all its notes, for the drag. */
export const BENCH_POSITIONAL = 1;

/** The i-th note's markup: a sentence or two with some inline formatting, like real notes. */
export function noteContent(i) {
  const words = [
    'plan',
    'draft',
    'call',
    'review',
    'idea',
    'budget',
    'garden',
    'book',
    'trip',
    'fix',
  ];
  const pick = (k) => words[(i * 7 + k * 3) % words.length];
  return (
    `Note ${i}: <b>${pick(1)}</b> the ${pick(2)} before the ${pick(3)}, then ${pick(4)} ` +
    `and <i>${pick(5)}</i> (${"it's ".repeat(i % 3)}"quoted" & more)`
  );
}

const quote = (text) => `'${text.replaceAll("'", "''")}'`;
const date = (i) => {
  const d = new Date(Date.UTC(2023, 0, 1) + i * 60000);
  return d.toISOString().slice(0, 19).replace('T', ' ');
};

/** One multi-row INSERT seeding collection `collectionId` with the notes (for setting up), and a
 * positional BENCH_POSITIONAL holding every note at the top level, in date order. */
export function seedSql(collectionId) {
  const rows = [];
  for (let i = 0; i < NOTE_COUNT; i++) {
    rows.push(`(${quote(noteContent(i))}, ${quote(date(i))}, ${quote(date(i))}, ${collectionId})`);
  }
  return `BEGIN; INSERT INTO collections (id, name) VALUES (${collectionId}, 'Bench');
INSERT INTO notes (content, created_at, updated_at, collection_id) VALUES ${rows.join(',\n')};
INSERT INTO positionals (id, name, collection_id) VALUES (${BENCH_POSITIONAL}, 'Bench outline', ${collectionId});
INSERT INTO positioned_notes (positional_id, note_id, position, indents)
  SELECT ${BENCH_POSITIONAL}, id, ROW_NUMBER() OVER (ORDER BY created_at, id) - 1, 0 FROM notes WHERE collection_id = ${collectionId};
COMMIT;`;
}

/** The exchange record of a 10,000-note collection with 3 positionals; each note is placed in
 * one positional (so 10,000 placements). */
export function importRecord(version) {
  const notes = [];
  const positionedNotes = [];
  for (let i = 0; i < NOTE_COUNT; i++) {
    notes.push({
      id: i + 1,
      content: noteContent(i),
      created_at: date(i),
      updated_at: date(i),
      collection_id: 9,
    });
    const positional = (i % POSITIONAL_COUNT) + 1;
    positionedNotes.push({
      positional_id: positional,
      note_id: i + 1,
      position: Math.floor(i / POSITIONAL_COUNT),
      indents: i % 4,
    });
  }
  const positionals = [1, 2, 3].map((id) => ({ id, name: `Outline ${id}`, created_at: date(0) }));
  return {
    version,
    collection: { id: 9, name: 'Imported', created_at: date(0) },
    notes,
    positionals,
    positionedNotes,
  };
}

/** The same rows the import writes, as statements the sqlite3 client runs one per transaction.
 * The ids are literals: the baseline runs on a fresh notes.db (collection 1 only, no notes). */
export function importSql() {
  const lines = [`INSERT INTO collections (name) VALUES ('Imported');`];
  for (let i = 0; i < NOTE_COUNT; i++) {
    lines.push(`INSERT INTO notes (content, collection_id) VALUES (${quote(noteContent(i))}, 2);`);
  }
  for (let p = 1; p <= POSITIONAL_COUNT; p++) {
    lines.push(`INSERT INTO positionals (name, collection_id) VALUES ('Outline ${p}', 2);`);
  }
  for (let i = 0; i < NOTE_COUNT; i++) {
    const positional = (i % POSITIONAL_COUNT) + 1;
    lines.push(
      `INSERT INTO positioned_notes (positional_id, note_id, position, indents) ` +
        `VALUES (${positional}, ${i + 1}, ${Math.floor(i / POSITIONAL_COUNT)}, ${i % 4});`,
    );
  }
  return lines.join('\n') + '\n';
}
