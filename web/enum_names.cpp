/*
 * Keeps a table of names for Method and for Refusal and uses it both ways: a value or a checked
 * number indexes it directly, and EnumsJson walks it to tell the page the same pairs. Direct
 * indexing is right only because each row's position equals its value, which is asserted at
 * compile time.
 */
#include "enum_names.h"

#include "file_signature.h"
#include "json.h"

namespace cyr::web {

namespace {

template <typename E>
struct Named {
    const char* name;
    E value;
};

constexpr Named<Method> METHODS[] = {
    {"decision", Method::Decision}, {"ordered", Method::Ordered}, {"ranked", Method::Ranked}};

constexpr Named<Refusal> REFUSALS[] = {
    {"none", Refusal::None},
    {"empty-text", Refusal::EmptyText},
    {"too-few-letters", Refusal::TooFewLetters},
    {"no-scheme-found", Refusal::NoSchemeFound},
    {"too-little-evidence", Refusal::TooLittleEvidence},
};

// A table's values are its positions, so that a number is checked by its range.
template <typename E, std::size_t N>
constexpr bool InOrder(const Named<E> (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].value) != i) return false;
    return true;
}
// Catches a row out of place, but not an enumerator added at the end without a row: Of would
// refuse its number and MethodName would index past the table.
static_assert(InOrder(METHODS) && InOrder(REFUSALS));

template <typename E, std::size_t N>
bool Of(const Named<E> (&table)[N], int number, E& value) {
    // On false, value is left as the caller had it.
    if (number < 0 || static_cast<std::size_t>(number) >= N) return false;
    value = table[number].value;
    return true;
}

template <typename E, std::size_t N>
void Table(Json& j, const char* key, const Named<E> (&table)[N]) {
    j.Key(key);
    j.Open('{');
    for (const Named<E>& n : table) j.Field(n.name, static_cast<int>(n.value));
    j.Close('}');
}

}  // namespace

const char* MethodName(Method method) { return METHODS[static_cast<int>(method)].name; }

bool MethodOf(int number, Method& method) { return Of(METHODS, number, method); }
bool RefusalOf(int number, Refusal& refusal) { return Of(REFUSALS, number, refusal); }

std::string EnumsJson() {
    Json j;
    j.Open('{');
    Table(j, "methods", METHODS);
    Table(j, "refusals", REFUSALS);
    j.Key("fileKinds");
    j.Open('{');
    // File kinds have no table here; their numbers must run from 0 without gaps.
    for (int k = 0; k < FILE_KIND_COUNT; ++k) j.Field(FileKindName(static_cast<FileKind>(k)), k);
    j.Close('}');
    j.Close('}');
    return j.out;
}

}  // namespace cyr::web
