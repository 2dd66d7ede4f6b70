#pragma once

// The profile and sequence selectors hold names as UTF-8 strings.

#include <wx/arrstr.h>

#include <string>

class wxChoice;

// Replaces the entries and selects `current`: the entry of exactly that name, else the first
// that differs only in letter case, else none.
void FillSelector(wxChoice& choice, const wxArrayString& entries, const std::string& current);

// The selected entry's name, "" when nothing is selected.
std::string SelectedName(const wxChoice& choice);
