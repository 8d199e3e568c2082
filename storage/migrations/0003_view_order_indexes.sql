-- A view's notes are read a page at a time in its order (the first page draws at once, the rest
-- follow): each page starts after the last note of the one before. These indexes hold the views'
-- orders, so that a page is found without sorting every note of the collection or positional.
CREATE INDEX "positioned_notes_order" ON "positioned_notes" ("positional_id", "position", "note_id");
CREATE INDEX "notes_collection_created" ON "notes" ("collection_id", "created_at", "id");
CREATE INDEX "notes_collection_updated" ON "notes" ("collection_id", "updated_at", "id");
