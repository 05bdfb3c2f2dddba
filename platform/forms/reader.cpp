/*
 * Reads a form's text description and builds the form's components from it. Lexer turns the text
 * into tokens, and Parser turns those tokens into a tree of ObjectNode values. The whole text is
 * parsed before anything is created, so a syntax error leaves the form untouched. Loader then
 * walks the tree: it makes each component, applies its properties through its class's setters,
 * resolves component references queued as fixups, binds components to the form's fields, and calls
 * Loaded. Every failure is thrown as rtl::EReadError, with a "line N: " prefix when a line is
 * known.
 */
#include "forms/reader.h"

#include <cctype>

#include "forms/formclass.h"
#include "forms/registry.h"
#include "forms/toolkit.h"
#include "rtl/strutils.h"

namespace forms {

namespace {

struct Token {
    enum class Kind { Ident, String, Integer, Symbol, End };
    Kind kind = Kind::End;
    AnsiString text;
    std::int64_t number = 0;
    int line = 1;
};

class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token Next() {
        SkipSpace();
        Token t;
        // The line is taken after skipping space, so a token reports the line it starts on; a
        // string reports the line of its opening quote.
        t.line = line_;
        if (pos_ >= text_.size()) return t;
        const char c = text_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = Token::Kind::Ident;
            while (pos_ < text_.size() && IsIdentChar(text_[pos_])) t.text += text_[pos_++];
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '$') {
            t.kind = Token::Kind::Integer;
            t.number = ReadNumber(t.line);
        } else if (c == '"') {
            t.kind = Token::Kind::String;
            t.text = ReadString(t.line);
        } else if (c == '=' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' ||
                   c == ',') {
            t.kind = Token::Kind::Symbol;
            t.text = AnsiString(1, c);
            ++pos_;
        } else {
            TReader::Error(line_, "unexpected character '" + AnsiString(1, c) + "'");
        }
        return t;
    }

  private:
    static bool IsIdentChar(char c) {
        // The '.' makes a dotted name such as a.b a single identifier.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    void SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Newlines are tested before isspace, which also accepts '\n', so each one is counted.
            // The newline that ends a // comment is left in place and counted on the next pass.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    // A number is a 32-bit value: a decimal one from -2147483648 to 2147483647, a hexadecimal
    // one any 32-bit pattern ($80000005, a system colour).
    std::int64_t ReadNumber(int line) {
        bool negative = false;
        if (text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int base = 10;
        if (pos_ < text_.size() && text_[pos_] == '$') {
            base = 16;
            ++pos_;
        }
        // The check after every digit keeps value at most limit*16+15, well inside int64. For
        // example, -2147483648 reaches exactly 1<<31 and passes, while 2147483648 exceeds
        // 0x7FFFFFFF and fails. $FFFFFFFF passes as 4294967295, and -$80000000 gives -2147483648.
        const std::int64_t limit = negative     ? std::int64_t{1} << 31
                                   : base == 16 ? 0xFFFFFFFF
                                                : 0x7FFFFFFF;
        std::int64_t value = 0;
        int digits = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            value = value * base + d;
            if (value > limit) TReader::Error(line, "number out of range");
            ++digits;
            ++pos_;
        }
        if (digits == 0) TReader::Error(line, "a number is expected");
        return negative ? -value : value;
    }

    AnsiString ReadString(int line) {
        ++pos_;  // opening quote
        AnsiString s;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c == '\n') TReader::Error(line, "string not closed on its line");
            // A backslash that is the last character of the text is kept as is; the loop then ends
            // and the string is reported as not closed.
            if (c == '\\' && pos_ < text_.size()) {
                const char e = text_[pos_++];
                switch (e) {
                    case 'n':
                        c = '\n';
                        break;
                    case 'r':
                        c = '\r';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case '"':
                        c = '"';
                        break;
                    case '\\':
                        c = '\\';
                        break;
                    default:
                        TReader::Error(line, "unknown escape \\" + AnsiString(1, e));
                }
            }
            s += c;
        }
        if (pos_ >= text_.size()) TReader::Error(line, "string not closed");
        ++pos_;
        return s;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

struct ObjectNode {
    AnsiString name;
    AnsiString className;
    std::vector<TPropAssignment> properties;
    std::vector<ObjectNode> children;
    int line = 0;
};

class Parser {
  public:
    // Priming the first token means token_ always holds the next unconsumed token.
    explicit Parser(std::string_view text) : lexer_(text) { Advance(); }

    // Objects, lists and collections nest this deep at most.
    static constexpr int kMaxDepth = 64;

    ObjectNode ParseFile() {
        ObjectNode root = ParseObject();
        if (token_.kind != Token::Kind::End)
            TReader::Error(token_.line, "text after the form's end");
        return root;
    }

  private:
    void Advance() { token_ = lexer_.Next(); }

    // One level of nesting while it lives; refuses one past kMaxDepth.
    class Level {
      public:
        // The reference makes the count shared across nested levels, and the destructor undoes it
        // even while an Error is unwinding. The 65th nested level is the first one refused.
        Level(Parser& parser, int line) : depth_(parser.depth_) {
            if (++depth_ > kMaxDepth)
                TReader::Error(line, "nested deeper than " + rtl::IntToStr(kMaxDepth) + " levels");
        }
        ~Level() { --depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

      private:
        int& depth_;
    };

    bool IsKeyword(std::string_view word) const {
        // Keywords match case-insensitively, so END or End closes an object. A property named
        // object, end or item in any case is therefore read as the keyword.
        return token_.kind == Token::Kind::Ident &&
               rtl::UpperCase(token_.text) == rtl::UpperCase(word);
    }

    void ExpectKeyword(std::string_view word) {
        if (!IsKeyword(word)) TReader::Error(token_.line, "'" + AnsiString(word) + "' is expected");
        Advance();
    }

    void ExpectSymbol(char symbol) {
        // Symbol tokens always hold exactly one character, so text[0] is the whole symbol.
        if (token_.kind != Token::Kind::Symbol || token_.text[0] != symbol) {
            TReader::Error(token_.line, "'" + AnsiString(1, symbol) + "' is expected");
        }
        Advance();
    }

    bool IsSymbol(char symbol) const {
        return token_.kind == Token::Kind::Symbol && token_.text[0] == symbol;
    }

    AnsiString ExpectIdent() {
        if (token_.kind != Token::Kind::Ident) TReader::Error(token_.line, "a name is expected");
        AnsiString text = token_.text;
        Advance();
        return text;
    }

    ObjectNode ParseObject() {
        const Level level(*this, token_.line);
        ObjectNode node;
        node.line = token_.line;
        ExpectKeyword("object");
        node.name = ExpectIdent();
        ExpectSymbol(':');
        node.className = ExpectIdent();
        for (;;) {
            // Reaching the end of the text inside an object is reported at the line of that
            // object's own keyword, not at the end of the text.
            if (token_.kind == Token::Kind::End)
                TReader::Error(node.line, "object " + node.name + " has no 'end'");
            if (IsKeyword("end")) {
                Advance();
                return node;
            }
            if (IsKeyword("object")) {
                node.children.push_back(ParseObject());
            } else {
                node.properties.push_back(ParseAssignment());
            }
        }
    }

    TPropAssignment ParseAssignment() {
        TPropAssignment a;
        a.line = token_.line;
        a.name = ExpectIdent();
        ExpectSymbol('=');
        a.value = ParseValue();
        return a;
    }

    TPropValue ParseValue() {
        TPropValue v;
        v.line = token_.line;
        switch (token_.kind) {
            case Token::Kind::String:
                v.kind = TPropValue::Kind::String;
                v.text = token_.text;
                Advance();
                return v;
            case Token::Kind::Integer:
                v.kind = TPropValue::Kind::Integer;
                v.number = token_.number;
                Advance();
                return v;
            case Token::Kind::Ident:
                v.kind = TPropValue::Kind::Ident;
                v.text = token_.text;
                Advance();
                return v;
            case Token::Kind::Symbol:
                if (IsSymbol('[')) return ParseList();
                if (IsSymbol('{')) return ParseCollection();
                break;
            case Token::Kind::End:
                break;
        }
        // Reached for a symbol other than '[' or '{', or at the end of text. A trailing comma such
        // as [a,] ends up here, because ']' is not a value.
        TReader::Error(token_.line, "a value is expected");
    }

    TPropValue ParseList() {
        const Level level(*this, token_.line);
        TPropValue v;
        v.kind = TPropValue::Kind::List;
        v.line = token_.line;
        Advance();
        if (IsSymbol(']')) {
            Advance();
            return v;
        }
        for (;;) {
            v.list.push_back(ParseValue());
            if (IsSymbol(']')) {
                Advance();
                return v;
            }
            ExpectSymbol(',');
        }
    }

    TPropValue ParseCollection() {
        const Level level(*this, token_.line);
        TPropValue v;
        v.kind = TPropValue::Kind::Collection;
        v.line = token_.line;
        Advance();
        // Each item is the keyword item, zero or more assignments, then end; an empty item is
        // allowed. If the text ends before '}', ExpectKeyword reports that 'item' is expected.
        while (!IsSymbol('}')) {
            ExpectKeyword("item");
            std::vector<TPropAssignment> item;
            while (!IsKeyword("end")) {
                if (token_.kind == Token::Kind::End) TReader::Error(v.line, "item has no 'end'");
                item.push_back(ParseAssignment());
            }
            Advance();
            v.items.push_back(std::move(item));
        }
        Advance();
        return v;
    }

    Lexer lexer_;
    Token token_;
    int depth_ = 0;
};

class Loader {
  public:
    Loader(TCustomForm& form, const TFormClass& formClass)
        : form_(form), formClass_(formClass), reader_(form, &formClass) {}

    void Load(const ObjectNode& root) {
        // The root object's class must match the form class's name exactly; this comparison is
        // case-sensitive.
        if (root.className != formClass_.ClassName()) {
            TReader::Error(root.line, "the resource is of class " + root.className + ", not " +
                                          formClass_.ClassName());
        }
        form_.BeginLoading();
        form_.SetName(root.name);
        // The root's properties are set through TForm's setters. Errors still name the class
        // written in the text.
        Apply(form_, *ClassOf("TForm", root.line), root.className, root.properties);
        for (const ObjectNode& child : root.children) Create(child, form_);
        // Fixups run only after every component exists, so a property can refer to a component
        // declared later in the text.
        reader_.RunFixups();
        BindFields();
        // Loaded is called in creation order, which is depth-first in text order, and the form's
        // own Loaded comes last.
        for (TComponent* c : created_) c->Loaded();
        static_cast<TComponent&>(form_).Loaded();
    }

  private:
    static const TComponentClass* ClassOf(std::string_view name, int line) {
        const TComponentClass* c = FindComponentClass(name);
        if (c == nullptr) TReader::Error(line, "unknown class " + AnsiString(name));
        return c;
    }

    void Create(const ObjectNode& node, TComponent& parent) {
        const TComponentClass* cls = ClassOf(node.className, node.line);
        if (!cls->Factory())
            TReader::Error(node.line, "class " + node.className + " cannot be made");
        // The duplicate name is checked before the factory runs, so a second component with a name
        // already on the form is never made.
        if (form_.FindComponent(node.name) != nullptr) {
            TReader::Error(node.line, "a second component named " + node.name);
        }
        TComponent* c = cls->Factory()(&form_);
        created_.push_back(c);
        c->BeginLoading();
        c->SetName(node.name);
        try {
            c->SetParentComponent(&parent);
        } catch (const rtl::EReadError& e) {
            // The error from parenting is rethrown with the node's line.
            TReader::Error(node.line, e.Message());
        }
        Apply(*c, *cls, node.className, node.properties);
        for (const ObjectNode& child : node.children) Create(child, *c);
    }

    void Apply(TComponent& c, const TComponentClass& cls, const AnsiString& className,
               const std::vector<TPropAssignment>& properties) {
        for (const TPropAssignment& p : properties) {
            const TPropertySetter* setter = cls.FindProperty(p.name);
            if (setter == nullptr) {
                TReader::Error(p.line, "unknown property " + p.name + " of " + c.Name() + " (" +
                                           className + ")");
            }
            (*setter)(c, p.value, reader_);
        }
    }

    void BindFields() {
        const TPublishedMembers& members = formClass_.Members();
        for (TComponent* c : created_) {
            if (!members.HasField(c->Name())) {
                TReader::Error(
                    0, "component " + c->Name() + " has no field in " + formClass_.ClassName());
            }
            if (!members.SetField(form_, c->Name(), c)) {
                TReader::Error(0, "field " + c->Name() + " of " + formClass_.ClassName() +
                                      " does not take the component's class");
            }
        }
        for (const AnsiString& name : members.FieldNames()) {
            if (form_.FindComponent(name) == nullptr) {
                TReader::Error(0, "field " + name + " of " + formClass_.ClassName() +
                                      " has no component in the resource");
            }
        }
    }

    TCustomForm& form_;
    const TFormClass& formClass_;
    TReader reader_;
    std::vector<TComponent*> created_;
};

AnsiString BaseName(std::string_view path) {
    // The text after the last '/', '\' or ':' is kept; for example, dir/sub/main.txt gives
    // main.txt.
    const auto slash = path.find_last_of("/\\:");
    return AnsiString(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

TReader::TReader(TCustomForm& root, const TFormClass* formClass)
    : root_(root), formClass_(formClass) {}

void TReader::Error(int line, std::string_view message) {
    // This function always throws. Callers rely on that, because control never continues after an
    // Error.
    if (line > 0) throw rtl::EReadError("line " + rtl::IntToStr(line) + ": " + AnsiString(message));
    throw rtl::EReadError(AnsiString(message));
}

std::any TReader::BindHandler(const TPropValue& v) {
    const AnsiString& name = ValueAsIdent(v);
    std::any bound;
    // Without a form class, bound stays empty and the error names "the form".
    if (formClass_ != nullptr) bound = formClass_->Members().BindHandler(root_, name);
    if (!bound.has_value()) {
        const AnsiString owner =
            formClass_ != nullptr ? formClass_->ClassName() : AnsiString("the form");
        Error(v.line, "unknown handler " + name + " (no published method of " + owner + ")");
    }
    return bound;
}

void TReader::AddFixup(const TPropValue& v, std::function<void(TComponent*)> apply) {
    fixups_.push_back({v, std::move(apply)});
}

void TReader::RunFixups() {
    for (Fixup& f : fixups_) {
        const AnsiString& name = ValueAsIdent(f.value);
        TComponent* found = root_.FindComponent(name);
        // The root's own name matches case-insensitively, but only when no owned component has
        // that name.
        if (found == nullptr && rtl::UpperCase(name) == rtl::UpperCase(root_.Name()))
            found = &root_;
        if (found == nullptr) Error(f.value.line, "unknown component " + name);
        f.apply(found);
    }
    // Clearing the queue means a second RunFixups finds nothing to apply.
    fixups_.clear();
}

void ReadFormText(TCustomForm& form, const TFormClass& formClass, std::string_view text,
                  std::string_view name) {
    try {
        Parser parser(text);
        const ObjectNode root = parser.ParseFile();
        Loader(form, formClass).Load(root);
    } catch (const rtl::EReadError& e) {
        // Parse and load errors alike gain the resource's base name. Components already made
        // before a load error stay on the form.
        throw rtl::EReadError("Error reading form " + BaseName(name) + ": " + e.Message());
    }
}

void ReadFormResource(TCustomForm& form, const TFormClass& formClass) {
    const auto text = Toolkit().ReadResource(formClass.ResourcePath());
    if (!text) {
        // This error is thrown outside ReadFormText, so it carries the full resource path and no
        // "Error reading form" prefix.
        throw rtl::EReadError("Resource " + formClass.ResourcePath() + " not found");
    }
    ReadFormText(form, formClass, *text, formClass.ResourcePath());
}

}  // namespace forms
