// Language files are outside input: parse any bytes, look a message up and apply every section
// to a small window tree.
#include "support/FormTranslator.h"
#include "support/IniFile.h"
#include "support/LanguageTables.h"
#include "tests/support/FakeTranslatableNode.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using nd::TranslatableKind;
    // The bytes are parsed without any rejection path, so whatever Parse makes of them is what the
    // rest of the run works on.
    const nd::IniFile ini
        = nd::IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // A message is expanded only when it is present; a missing section or key skips this step.
    if (const auto text = ini.Value(nd::kMessagesSection, "nbl_MidiMap"))
        nd::ExpandLineBreaks(*text);

    // The tree gives every translatable kind a target: string and integer properties, a nested
    // object property, a list and a child two levels down.
    nd::test::FakeControl form;
    form.name = "fMain";
    form.formOrFrame = true;
    form.With("Caption", TranslatableKind::String);
    nd::test::FakeControl& button = form.Own("bJoySetup")
                                        .With("Hint", TranslatableKind::String)
                                        .With("Width", TranslatableKind::Integer, "0");
    button.WithObject("Font").With("Size", TranslatableKind::Integer, "8");
    form.Own("cbQuality").listName = "Items";
    form.Own("fFader", true).Own("tbPhase").With("Hint", TranslatableKind::String);
    nd::test::FakeNode node(form);
    // Every parsed section is applied, not only the known ones, so entries under any section name
    // reach the tree.
    for (const nd::IniSection& section : ini.Sections())
        nd::ApplyTranslation(node, section.entries);
    return 0;
}
