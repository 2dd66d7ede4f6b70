#pragma once

// The profile and sequence selectors. Each entry keeps the name it stands for, byte for byte
// as storage listed it, behind the text it shows; every operation on the selection uses that
// name, so it acts on the entry shown also where the text had to replace bytes.

#include <string>
#include <vector>

class wxChoice;

// Replaces the entries with `names` and selects `current` as SelectName does.
void FillSelector(wxChoice& choice, const std::vector<std::string>& names,
                  const std::string& current);

// Selects the entry of exactly that name, else the first whose text differs only in letter
// case, else none.
void SelectName(wxChoice& choice, const std::string& current);

// The names behind the entries, in order.
std::vector<std::string> SelectorNames(const wxChoice& choice);

// The selected entry's name, "" when nothing is selected.
std::string SelectedName(const wxChoice& choice);
