#pragma once

#include <vector>

namespace vellix::storage {

// An SQLite changeset: for each row a change touched, its primary key and its values before
// and after (see SQLite's session extension). Empty when nothing changed.
using Changeset = std::vector<unsigned char>;

// The changeset that undoes `changes`: inserts become deletes and back, updates swap their
// values. Throws sqlite::Error.
Changeset invert_changeset(const Changeset& changes);

// One changeset with the net effect of `first` followed by `then`: a row inserted and deleted
// again is left out, two updates of a row become one. Throws sqlite::Error.
Changeset concat_changesets(const Changeset& first, const Changeset& then);

// Throws sqlite::Error with SQLite's text for a result of the session extension's functions
// other than SQLITE_OK.
void check_result(int result);

// Takes over a changeset an SQLite function wrote into a buffer of its own allocation, given the
// function's result: copies it and frees the buffer. Throws sqlite::Error when the function
// failed.
Changeset take_sqlite_changeset(int result, int size, void* data);

// SQLite's view of a changeset: its size as an int and a pointer it only reads from, though its
// functions take a mutable one. Throws sqlite::Error when the changeset is too big for SQLite.
int changeset_size(const Changeset& changes);
void* changeset_data(const Changeset& changes) noexcept;

}  // namespace vellix::storage
