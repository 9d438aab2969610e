/*
 * Searches a question bank row by row, decoding UTF-8 into UTF-16 and folding each character on
 * the spot before comparing. IncrementalSearch either narrows the rows already in the three result
 * lists, when there are some and the query did not get shorter, or rescans every row.
 * MultiKeywordSearch splits the query at spaces into keywords that must occur in order.
 * SearchDispatch picks one of the two by MultipleKeywords and empties the lists when the query is
 * under the mode's minimum length. LastQueryLen, Query and the lists in SearchState carry over
 * from call to call.
 */
#include "reference_search.h"

#include <string>
#include <vector>

#include "initials/reading_initials.h"
#include "reference_unicode.h"

namespace vorn::reference {
namespace {

// Code points from 0x10000 up become a surrogate pair; for example, U+10400 gives 0x400 after
// subtracting 0x10000, so the pair is 0xD801 followed by 0xDC00.
void AppendUtf16(std::u16string& text, char32_t c) {
    if (c < 0x10000) {
        text.push_back(static_cast<char16_t>(c));
    } else {
        text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
}

// The character at text[i], moving i past it; a surrogate without its partner as itself.
char32_t NextUtf16(const std::u16string& text, std::size_t& i) {
    const char32_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    }
    return c;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string text;
    // One UTF-8 byte or more yields at most one UTF-16 unit, and four bytes yield two, so the byte
    // count is always enough room.
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) AppendUtf16(text, NextCharacter(utf8, i));
    return text;
}

std::string ToUtf8(const std::u16string& text) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size();) AppendUtf8(utf8, NextUtf16(text, i));
    return utf8;
}

// Case folding as a text compare ignoring case would do it, plus full-width Latin letters and
// digits taken as their ASCII forms.
std::u16string Fold(const std::u16string& text) {
    std::u16string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // FoldCase runs first, so a full-width capital may already be its full-width small letter;
        // the ranges below catch either form, for example U+FF21 and U+FF41 both become 'a', and
        // U+FF11 becomes '1'.
        char32_t c = FoldCase(NextUtf16(text, i));
        if (c >= 0xFF10 && c <= 0xFF19) c = c - 0xFF10 + u'0';
        if (c >= 0xFF21 && c <= 0xFF3A) c = c - 0xFF21 + u'a';
        if (c >= 0xFF41 && c <= 0xFF5A) c = c - 0xFF41 + u'a';
        AppendUtf16(folded, c);
    }
    return folded;
}

// The 1-based position of b in a at or after position start, 0 when absent. The empty a holds
// nothing; the empty b is found at start.
std::size_t InStr(std::size_t start, const std::u16string& a, const std::u16string& b) {
    // An empty a returns 0 even when b is empty.
    if (a.empty()) return 0;
    // start is 1-based, so start - 1 gives find its 0-based offset; for example, InStr(1, u"aBc",
    // u"bc") folds to "abc", finds "bc" at 1 and returns 2.
    const std::size_t found = Fold(a).find(Fold(b), start - 1);
    return found == std::u16string::npos ? 0 : found + 1;
}

bool Contains(std::string_view a, const std::u16string& b) { return InStr(1, ToUtf16(a), b) != 0; }

// What each character of a question may be typed as: its folded ASCII letter or digit, or the
// initials of its readings; characters with neither are left out.
std::vector<std::string> TypableCharacters(std::string_view question) {
    // Folding first lets a full-width or capital letter count as its ASCII small letter.
    const std::u16string folded = Fold(ToUtf16(question));
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < folded.size();) {
        const char32_t c = NextUtf16(folded, i);
        // An ASCII letter or digit stands only for itself; its reading initials are not consulted.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            characters.emplace_back(1, static_cast<char>(c));
        } else if (!ReadingInitials(c).empty()) {
            characters.emplace_back(ReadingInitials(c));
        }
    }
    return characters;
}

// The 1-based character position at or after start where the query's letters, folded, are each
// one of the letters of the characters from there on; 0 when there is none. As InStr: nothing
// is found in a question with no such characters, and the empty query is found at start.
std::size_t ReadingsInStr(std::size_t start, std::string_view question, const std::u16string& b) {
    // Positions count entries in this list, not characters of the question, so characters with
    // nothing typable take no position.
    const std::vector<std::string> characters = TypableCharacters(question);
    const std::u16string query = Fold(b);
    // Tested after the query is built, so a question with no typable characters fails even an
    // empty query.
    if (characters.empty()) return 0;
    // The bound keeps at - 1 + k inside the list; with 3 characters and a 2-letter query, at runs
    // up to 2. An empty query returns start at once while start is at most the count plus one.
    for (std::size_t at = start; at + query.size() <= characters.size() + 1; ++at) {
        bool all = true;
        for (std::size_t k = 0; k < query.size() && all; ++k) {
            const char16_t typed = query[k];
            const bool typable =
                (typed >= u'a' && typed <= u'z') || (typed >= u'0' && typed <= u'9');
            // A query unit that is not an ASCII letter or digit, such as a space, fails the match.
            all = typable &&
                  characters[at - 1 + k].find(static_cast<char>(typed)) != std::string::npos;
        }
        if (all) return at;
    }
    return 0;
}

// The initials rule: the stored initials contain the query, or, following every reading, the
// question's characters hold it.
bool InitialsContain(const QuestionBank& bank, RowNumber initialsRow, RowNumber questionRow,
                     const std::u16string& query, bool allReadings) {
    // The initials row and the question row come in separately because narrowing takes them from
    // List3 and List1, which may differ.
    return Contains(bank.Initials(initialsRow), query) ||
           (allReadings && ReadingsInStr(1, bank.Questions(questionRow), query) != 0);
}

// Counts UTF-16 units, so a character outside the BMP counts as two toward the minimum lengths.
int Len(const std::string& text) { return static_cast<int>(ToUtf16(text).size()); }

void ClearAll(ResultLists& lists) {
    lists.List1.clear();
    lists.List2.clear();
    lists.List3.clear();
}

void AppendRow(ResultLists& lists, RowNumber q, RowNumber a, RowNumber i) {
    lists.List1.push_back(q);
    lists.List2.push_back(a);
    lists.List3.push_back(i);
}

}  // namespace

void IncrementalSearch(const QuestionBank& bank, SearchState& state) {
    ResultLists& lists = state.lists;
    const int L = Len(state.queryBox);
    // A LastQueryLen of 0 takes the current length, so a first call with rows already listed
    // narrows them.
    if (state.LastQueryLen == 0) state.LastQueryLen = L;
    std::u16string query = ToUtf16(state.queryBox);
    state.Query = ToUtf8(query);
    if (state.LastQueryLen != 0 && L == 0) ClearAll(lists);

    // Narrowing tests only the rows on display, on the premise that a query no shorter than before
    // can only keep a subset of them.
    if (lists.List1.size() >= 1 && L >= state.LastQueryLen) {
        struct ScratchRow {
            RowNumber q, a, i;
        };
        std::vector<ScratchRow> scratch;
        for (std::size_t r = 0; r < lists.List1.size(); ++r) {
            // Where List2 or List3 is shorter than List1, the missing entries become 0.
            scratch.push_back({lists.List1[r], r < lists.List2.size() ? lists.List2[r] : 0,
                               r < lists.List3.size() ? lists.List3[r] : 0});
        }
        // The lists are emptied only after the rows are copied out, because they are refilled from
        // that copy.
        ClearAll(lists);
        if (state.PinyinMode) {
            if (L >= state.settings.PinyinMinLen) {
                for (const ScratchRow& row : scratch) {
                    if (InitialsContain(bank, row.i, row.q, query, state.AllReadings))
                        AppendRow(lists, row.q, row.a, row.i);
                }
            } else {
                ClearAll(lists);
            }
        } else {
            if (L >= state.settings.KeywordMinLen) {
                for (const ScratchRow& row : scratch) {
                    if (Contains(bank.Questions(row.q), query))
                        AppendRow(lists, row.q, row.a, row.i);
                }
            } else {
                ClearAll(lists);
            }
        }
    } else {
        ClearAll(lists);
        if (state.PinyinMode) {
            if (L >= state.settings.PinyinMinLen) {
                while (!query.empty() && query.back() == u' ') query.pop_back();
                state.Query = ToUtf8(query);
                for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
                    if (InitialsContain(bank, i, i, query, state.AllReadings)) {
                        // A full scan puts the row number into all three lists.
                        AppendRow(lists, i, i, i);
                    }
                }
            } else {
                ClearAll(lists);
            }
        } else {
            if (L >= state.settings.KeywordMinLen) {
                for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
                    if (Contains(bank.Questions(i), query)) AppendRow(lists, i, i, i);
                }
            } else {
                ClearAll(lists);
            }
        }
    }
    // Recorded last, so the next call compares its length with this query's.
    state.LastQueryLen = L;
}

void MultiKeywordSearch(const QuestionBank& bank, SearchState& state) {
    ResultLists& lists = state.lists;
    // An empty box clears only List1 here.
    if (state.queryBox.empty()) lists.List1.clear();
    const int L = Len(state.queryBox);
    // These returns leave Query and the lists as they were.
    if (state.PinyinMode && L < state.settings.PinyinMinLen) return;
    if (!state.PinyinMode && L < state.settings.KeywordMinLen) return;
    const std::u16string query = ToUtf16(state.queryBox);
    state.Query = ToUtf8(query);
    // A query ending in a space keeps the previous results, though Query is updated.
    if (!query.empty() && query.back() == u' ') return;

    std::u16string keyword[11];  // slots 1 to 10
    int k = 1;
    // A space in the first position joins the first keyword; each later space starts a new one, so
    // two spaces in a row leave an empty keyword. For example, "ab cd" gives "ab" and "cd". Text
    // past the tenth keyword is dropped.
    for (std::size_t position = 1; position <= query.size(); ++position) {
        const char16_t c = query[position - 1];
        if (position != 1 && c == u' ') {
            k += 1;
        } else if (k <= 10) {
            keyword[k] += c;
        }
    }
    const int keywords = k < 10 ? k : 10;

    // List3 is left as it was.
    lists.List1.clear();
    lists.List2.clear();
    for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
        // Initials mode searches the stored initials column; keyword mode searches the question
        // text.
        const std::u16string S = ToUtf16(state.PinyinMode ? bank.Initials(i) : bank.Questions(i));
        std::size_t p = 1;
        bool found = true;
        for (int j = 1; j <= keywords && found; ++j) {
            // Each keyword is sought from where the one before it began, not where it ended, so
            // matches may overlap: in "abc", "ab" at 1 and then "b" at 2 both match.
            p = InStr(p, S, keyword[j]);
            found = p != 0;
        }
        // Following every reading, the keywords may instead all be found, in order, among the
        // question's characters.
        if (!found && state.PinyinMode && state.AllReadings) {
            // The readings pass starts again from the first character.
            p = 1;
            found = true;
            for (int j = 1; j <= keywords && found; ++j) {
                p = ReadingsInStr(p, bank.Questions(i), keyword[j]);
                found = p != 0;
            }
        }
        if (found) {
            lists.List1.push_back(i);
            lists.List2.push_back(i);
        }
    }
}

bool ReadingsHoldInOrder(std::string_view question, const std::vector<std::string>& keywords) {
    // Chains keywords the way MultiKeywordSearch's readings pass does, each search starting where
    // the previous keyword was found.
    std::size_t p = 1;
    for (const std::string& keyword : keywords) {
        p = ReadingsInStr(p, question, ToUtf16(keyword));
        if (p == 0) return false;
    }
    return true;
}

void SearchDispatch(const QuestionBank& bank, SearchState& state) {
    const SearchSettings& settings = state.settings;
    // Each search runs only when the box reaches the minimum length for the current mode.
    if (state.MultipleKeywords) {
        if (state.PinyinMode && Len(state.queryBox) >= settings.PinyinMinLen) {
            MultiKeywordSearch(bank, state);
        }
        if (!state.PinyinMode && Len(state.queryBox) >= settings.KeywordMinLen) {
            MultiKeywordSearch(bank, state);
        }
    } else {
        if (state.PinyinMode && Len(state.queryBox) >= settings.PinyinMinLen) {
            IncrementalSearch(bank, state);
        }
        if (!state.PinyinMode && Len(state.queryBox) >= settings.KeywordMinLen) {
            IncrementalSearch(bank, state);
        }
    }
    // Below the minimum, all three lists are cleared here and LastQueryLen is left unchanged.
    if (state.PinyinMode && Len(state.queryBox) < settings.PinyinMinLen) ClearAll(state.lists);
    if (!state.PinyinMode && Len(state.queryBox) < settings.KeywordMinLen) ClearAll(state.lists);
}

}  // namespace vorn::reference
