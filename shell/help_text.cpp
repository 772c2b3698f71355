/*
 * Builds the help window's text at compile time as one zero-terminated block of bytes. Each
 * paragraph is encoded on its own, then all eight are copied with blank lines between them into a
 * single array. The exported pointer and length both come from that array, so they cannot disagree
 * after an edit to a paragraph.
 */
#include "help_text.h"

#include "codepage.h"

namespace cyr {
namespace {

constexpr auto PARAGRAPH_1 = Cp1251("Сначала необходимо скопировать неправильно перекодированный текст сообщения в буфер обмена (по-английски называемый clipboard).");
constexpr auto PARAGRAPH_2 = Cp1251("Для этого в том приложении, где находится текст, подсветите его, удерживая левую кнопку мыши и перемещая мышь по тексту. После этого нажмите на правую кнопку мыши и выберите пункт \"Копировать\" в открывшемся меню. Текст окажется скопированным в невидимый буфер обмена.");
constexpr auto PARAGRAPH_3 = Cp1251("Альтернативный способ сделать то же самое: подсветите текст и нажмите Ctrl+Insert. Другой альтернативный способ: подсветите текст и затем используйте пункт меню \"Копировать\", в системном меню соответствующей программы, либо специальную кнопку, если таковые имеются в программе.");
constexpr auto PARAGRAPH_4 = Cp1251("Далее следует пример текста, на котором вы можете потренироваться, скопировав его описанным выше методом прямо отсюда:");
// The only paragraph encoded as CP866. Its first letter becomes 0x85, which Windows-1251 shows as
// an ellipsis, so the sentence looks garbled until decoded.
constexpr auto PARAGRAPH_5 = Cp866("Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.");
constexpr auto PARAGRAPH_6 = Cp1251("После того, как текст скопирован в буфер обмена, перейдите в окно декодера и нажмите кнопку \"Вставить\". Текст скопируется из буфера обмена в окно декодера. Нажмите \"Расшифровать\".");
constexpr auto PARAGRAPH_7 = Cp1251("Для быстрого перехода из одного приложения в другое удобно использовать системную комбинацию клавиш Alt+Tab. Нажмите Alt+Tab и далее нажимайте Tab, продолжая удерживать Alt, пока не выберете нужное приложение.");
constexpr auto PARAGRAPH_8 = Cp1251("Вы можете скопировать расшифрованный текст обратно в любое другое приложение через буфер обмена (clipboard), используя описанный выше метод. Для того чтобы выплеснуть текст из буфера обмена в приложение (\"вставить\") бывает удобно использовать комбинацию клавиш Shift+Insert.");

template <std::size_t... N>
consteval auto JoinParagraphs(const EncodedText<N>&... paragraphs) {
    constexpr char SEPARATOR[] = "\r\n\r\n";
    // Room for every paragraph plus four separator bytes each; eight paragraphs need only seven
    // separators, so four bytes stay spare.
    EncodedText<(N + ...) + (sizeof SEPARATOR - 1) * sizeof...(N)> joined;
    auto append = [&joined](const char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) joined.bytes[joined.size++] = bytes[i];
    };
    bool first = true;
    // The separator goes before each paragraph but the first, so none trails the text; the comma
    // fold below runs left to right, keeping the argument order.
    auto appendParagraph = [&](const auto& paragraph) {
        if (!first) append(SEPARATOR, sizeof SEPARATOR - 1);
        first = false;
        append(paragraph.bytes, paragraph.size);
    };
    (appendParagraph(paragraphs), ...);
    return joined;
}

// Paragraph 4 announces the sample, so 5 must come right after it.
constexpr auto HELP = JoinParagraphs(PARAGRAPH_1, PARAGRAPH_2, PARAGRAPH_3, PARAGRAPH_4, PARAGRAPH_5, PARAGRAPH_6,
                                     PARAGRAPH_7, PARAGRAPH_8);

}  // namespace

// HELP has static storage, so the pointer stays valid for the whole run.
const char* const HelpText = HELP.c_str();
const std::size_t HELP_TEXT_LENGTH = HELP.size;

}  // namespace cyr
