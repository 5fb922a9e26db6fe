/*
 * Wraps libxml2 to parse, search, copy and validate XML, and builds answer elements as text. A
 * Document owns a tree, and an Element points at a node in it, so an Element must not outlive its
 * Document. Searches go by local name at any depth. Parsing and validation report trouble as
 * values: a problem text in the Document, or a list of errors that point at elements where they
 * can.
 */
#include "standin/xml.h"

#include <map>
#include <mutex>

#include <fmt/core.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <xmlsec/xmlsec.h>
// xmlsec.h must come before the library's other headers.
#include <xmlsec/errors.h>
#include <xmlsec/openssl/crypto.h>

namespace demonio::standin {
namespace {

void start_libraries() {
    // The set-up is global and must happen once, even when several threads parse their first
    // document together. The loader has to be set after xmlSecInit, or it would be replaced.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSecInit();
        xmlSecOpenSSLInit();
        xmlSecErrorsDefaultCallbackEnableOutput(0);
        // xmlsec installs a loader that refuses every file, the schemas' includes among them.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    });
}

std::string_view view(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Keeps the first line, since libxml2 ends its messages with a line break.
std::string message_of(const xmlError* error) {
    const std::string message = error != nullptr && error->message != nullptr ? error->message : "no XML";
    return message.substr(0, message.find('\n'));
}

// Goes depth first, so matches come in document order. It also looks inside a match, so nested
// elements of the same name are found too.
void collect(xmlNode* parent, std::string_view name, std::vector<Element>& found) {
    for (xmlNode* child = xmlFirstElementChild(parent); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (view(child->name) == name) {
            found.emplace_back(child);
        }
        collect(child, name, found);
    }
}

/// Null when the file is not a schema.
xmlSchema* compiled_schema(const std::filesystem::path& file) {
    // Held while compiling as well, so two threads can't compile or store the same schema at once.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<xmlSchema>> schemas;
    const std::scoped_lock lock(mutex);
    auto& schema = schemas[file];
    // A schema is kept until the program ends, so later changes to its file go unseen. A failed
    // one stays null and is tried again on the next call.
    if (!schema) {
        xmlSchemaParserCtxt* parser = xmlSchemaNewParserCtxt(file.c_str());
        schema.reset(xmlSchemaParse(parser), xmlSchemaFree);
        xmlSchemaFreeParserCtxt(parser);
    }
    return schema.get();
}

}  // namespace

bool Element::is(std::string_view name_space, std::string_view name) const {
    return node_ != nullptr && node_->ns != nullptr && view(node_->ns->href) == name_space &&
           view(node_->name) == name;
}

// Climbs from the other element to the root. An element contains itself, and a null element is
// contained in nothing, which is how errors without an element fall outside every CFE.
bool Element::contains(Element other) const {
    for (const xmlNode* node = other.node_; node != nullptr; node = node->parent) {
        if (node == node_) {
            return true;
        }
    }
    return false;
}

Element Element::first_child() const {
    return Element(xmlFirstElementChild(node_));
}

Element Element::find(std::string_view name) const {
    const auto found = find_all(name);
    return found.empty() ? Element() : found.front();
}

std::vector<Element> Element::find_all(std::string_view name) const {
    std::vector<Element> found;
    collect(node_, name, found);
    return found;
}

std::string Element::text() const {
    // The library allocates this copy, so it must be freed here. A null result becomes empty text.
    xmlChar* content = xmlNodeGetContent(node_);
    std::string text(view(content));
    xmlFree(content);
    return text;
}

std::string Element::inner_xml() const {
    const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
    // The option writes an empty element as a start and an end tag instead of the short form.
    xmlSaveCtxt* writer = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_EMPTY);
    for (xmlNode* child = node_ != nullptr ? node_->children : nullptr; child != nullptr;
         child = child->next) {
        xmlSaveTree(writer, child);
    }
    // Closing flushes the writer, so the buffer is complete only after this.
    xmlSaveClose(writer);
    return std::string(view(xmlBufferContent(buffer.get())));
}

Document::Document(std::string_view text) {
    start_libraries();
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(),
                                                                              xmlFreeParserCtxt);
    document_.reset(xmlCtxtReadMemory(parser.get(), text.data(), text.size(), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // The parser can return a tree despite a namespace error, such as an undeclared prefix, so
    // that flag is tested too. Either failure leaves no tree, only a problem.
    if (!document_ || parser->nsWellFormed == 0) {
        document_.reset();
        problem_ = "not well-formed: " + message_of(xmlCtxtGetLastError(parser.get()));
    }
}

Document::Document(Element element) : document_(xmlNewDoc(nullptr), xmlFreeDoc) {
    // A deep copy, so this document owns its nodes and the source stays as it was. Elements of the
    // two are different nodes, and contains never matches across them.
    xmlDocSetRootElement(document_.get(), xmlDocCopyNode(element.node(), document_.get(), 1));
}

std::vector<SchemaError> Document::validate(const std::filesystem::path& folder,
                                            std::string_view schema) const {
    if (!document_) {
        return {{Element(), problem_}};
    }
    // A missing schema is a failure, so that a misplaced folder can't pass every document unchecked.
    xmlSchema* compiled =
        std::filesystem::is_regular_file(folder / schema) ? compiled_schema(folder / schema) : nullptr;
    if (compiled == nullptr) {
        return {{Element(), fmt::format("the schema {} can't be read in {}", schema, folder.string())}};
    }
    std::vector<SchemaError> errors;
    // Being generic, the lambda fits the library's callback type whether or not that takes a const
    // error.
    const auto record = [](void* list, auto error) {
        static_cast<std::vector<SchemaError>*>(list)->push_back(
            {Element(static_cast<xmlNode*>(error->node)), message_of(error)});
    };
    xmlSchemaValidCtxt* validator = xmlSchemaNewValidCtxt(compiled);
    xmlSchemaSetValidStructuredErrors(validator, record, &errors);
    // A failure without a recorded error would otherwise look like a valid document.
    if (xmlSchemaValidateDoc(validator, document_.get()) != 0 && errors.empty()) {
        errors.push_back({Element(), "the validator failed"});
    }
    xmlSchemaFreeValidCtxt(validator);
    return errors;
}

// Inserts the content as it is, so it must already be XML; plain text belongs in field.
std::string tag(std::string_view name, std::string_view content) {
    return fmt::format("<{0}>{1}</{0}>", name, content);
}

// Escapes the value, so a whole acknowledgement can travel as text inside xmlData. Quotes can
// stay, because the value never lands in an attribute.
std::string field(std::string_view name, std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    return tag(name, escaped);
}

std::string field(std::string_view name, long value) {
    return tag(name, std::to_string(value));
}

}  // namespace demonio::standin
