// A program outside the library's build: it uses only the installed headers,
// library and stand-in plug-ins, and fails loudly if they do not work
// together.
#include <cstring>
#include <iostream>

#include "vela/kaData125.h"

using namespace vela::data;

namespace {

int fail(const char* what) {
    std::cerr << "consumer: " << what << '\n';
    return 1;
}

}  // namespace

int main() {
    if (std::strcmp(LogicalType::toString(LogicalType::List), "List") != 0) return fail("unexpected logical type text");
    try {
        report(DataError::NullAdaptor, "List");
        return fail("report returned");
    } catch (const vela::error::Exception& e) {
        if (std::strcmp(e.what(), "NULL List component.") != 0 || e.error()->number() != 29)
            return fail("unexpected error text");
    }

    try {
        // The persistent provider and store are plug-ins found next to the
        // installed library on first demand.
        vela::schema_provider::SchemaProvider* persistent =
            vela::schema_provider::SchemaProvider::defaultPersistentProvider();
        if (persistent == nullptr) return fail("no persistent schema provider");
        Class counter = ClassBuilder("consumer.Counter").addAttribute("count", SpecificationForBase<int>::get()).build();
        persistent->activateClass(counter);
        Object object = createPersistentObject(counter);
        Variable count = object.attributeValue("count");
        details::ValueAccess::set<int>(count, 41 + 1);
        if (details::ValueAccess::get<int>(object.attributeValue("count")) != 42) return fail("attribute not stored");
        const kaId id = oidFor(object);
        if (id.isNull() || objectFor(id, true).compare(object) != 0) return fail("identifier does not resolve");
        std::cout << "consumer ok: " << counter.name() << " object " << id.toString() << " in the persistent store\n";

        // So is the edge provider, which follows the reference of one node
        // to the next.
        auto toNode = DataSpecificationBuilder<4096>().setReferencedClass("consumer.Node").build(
            DataSpecificationLevel::Access);
        Class node = ClassBuilder("consumer.Node").addAttribute("next", toNode).build();
        vela::schema_provider::SchemaProvider::transientProvider()->activateClass(node);
        Object first = createTransientObject(node);
        Object second = createTransientObject(node);
        details::ValueAccess::get<Reference>(first.attributeValue("next")).set(second, true);
        Sequence edges = first.edges(node.lookupAttribute("next"), Class(), Class(), false);
        if (!edges.next()) return fail("no edge from the first node");
        const Edge edge = details::ValueAccess::get<Edge>(edges.current());
        if (edge.to().compare(second) != 0 || edges.next()) return fail("unexpected edges");
        std::cout << "consumer ok: edge \"" << edge.label().get() << "\" from the edge provider plug-in\n";
    } catch (const vela::error::Exception& e) {
        return fail(e.what());
    }
    return 0;
}
