-- Full-text search over what each note shows: the index holds a note's visible text (markup left
-- out, character references read as their characters) under the note's id, folded for case and
-- accents. The text is kept in the index too, for the excerpts around a match.
CREATE VIRTUAL TABLE "notes_search" USING fts5(
    "text",
    tokenize = 'unicode61 remove_diacritics 2',
    prefix = '2 3'
);

-- Notes whose entry in the index is to be made anew. Making the visible text needs the program's
-- own function, which other SQLite clients do not have, so these triggers (which any client runs)
-- only queue the note, in the transaction of the change: the program indexes the queue, all at
-- once, right after each of its commands (and before, for what other clients queued) and when
-- it opens the database.
CREATE TABLE "notes_search_pending" (
    "note_id" INTEGER NOT NULL PRIMARY KEY
);

-- An INSERT OR REPLACE runs no delete trigger for the row it replaces: its entry stays until
-- the queue is indexed, which makes a queued note's entry anew.
CREATE TRIGGER "notes_search_note_inserted" AFTER INSERT ON "notes" BEGIN
    INSERT OR REPLACE INTO "notes_search_pending" ("note_id") VALUES (new."id");
END;

-- The old entry goes at once, so that a note is never found by words it no longer holds.
CREATE TRIGGER "notes_search_note_changed" AFTER UPDATE OF "id", "content" ON "notes" BEGIN
    DELETE FROM "notes_search" WHERE "rowid" = old."id";
    INSERT OR REPLACE INTO "notes_search_pending" ("note_id") VALUES (new."id");
END;

CREATE TRIGGER "notes_search_note_deleted" AFTER DELETE ON "notes" BEGIN
    DELETE FROM "notes_search" WHERE "rowid" = old."id";
    DELETE FROM "notes_search_pending" WHERE "note_id" = old."id";
END;

-- The notes stored before this migration are indexed when the program opens the database.
INSERT INTO "notes_search_pending" ("note_id") SELECT "id" FROM "notes";
