// A first program: a class with a title, a few numbers, a list and a set,
// objects, two of them linked by a reference, a map filled and a range error
// caught.
// first_program_long_form.cpp does the same without the short forms.
#include <iostream>

#include "vela/kaData125.h"

using namespace vela::data;

int main() {
    Class book = activateClass(ClassBuilder("first.Book")
                                   .addAttribute("title", specificationOf<Utf8String>())
                                   .addAttribute("year", specificationOf<short>())
                                   .addAttribute("pages", specificationOf<int>())
                                   .addAttribute("ratings", listOf(specificationOf<int>()))
                                   .addAttribute("tags", setOf(specificationOf<int>()))
                                   .addAttribute("sequel", referenceTo("first.Book"))
                                   .build());
    Object first = createTransientObject(book), second = createTransientObject(book);
    first.set("title", "Dune");
    second.set("title", "Dune Messiah");
    first.set("year", 2001);
    first.set("pages", 320);
    second.set("year", 2003);
    second.set("pages", 280);
    first.set("sequel", second);  // the reference attribute now designates `second`

    List ratings = first.get<List>("ratings");
    for (int stars : {4, 5, 3}) ratings.append(stars);
    Set tags = first.get<Set>("tags");
    for (int tag : {7, 3, 7}) tags.add(tag);
    Map pagesByYear = createMap(mapOf(specificationOf<int>(), specificationOf<int>()));
    for (Object each : {first, second}) pagesByYear.put(each.get<int>("year"), each.get<int>("pages"));

    Object sequel = first.get<Reference>("sequel").referencedObject();
    std::cout << first.get<std::string>("title") << " (" << first.get<int>("year")
              << ") is followed by " << sequel.get<std::string>("title") << " (" << sequel.get<int>("year") << ")\n";
    for (Variable stars : ratings) std::cout << "rated " << get<int>(stars) << '\n';
    std::cout << tags.size() << " tags, 7 among them: " << (tags.contains(7) ? "yes" : "no") << '\n';
    for (auto [year, pages] : pagesByYear) std::cout << get<int>(year) << ": " << get<int>(pages) << " pages\n";
    try {
        first.set("year", 70000);  // a year is 16 bits
    } catch (const vela::error::Exception& e) {
        if (!e.is(vela::error::SupportErrorNumber::OutOfRange)) throw;
        std::cout << "refused: " << e.what() << '\n';
    }
}
