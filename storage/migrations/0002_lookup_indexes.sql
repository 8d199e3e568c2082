-- Lookups by note and by collection read only the rows they need: deleting a note removes its
-- placements (ON DELETE CASCADE looks them up by note), and a collection's notes and positionals
-- are read and deleted by collection. Without these, deleting a collection of many notes read
-- every placement once per note.
CREATE INDEX "positioned_notes_note_id" ON "positioned_notes" ("note_id");
CREATE INDEX "notes_collection_id" ON "notes" ("collection_id");
CREATE INDEX "positionals_collection_id" ON "positionals" ("collection_id");
