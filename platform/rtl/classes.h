#pragma once
// TStrings, the abstract list of strings with an object each, and TStringList, its plain form.

#include <string_view>
#include <vector>

#include "rtl/system.h"

namespace rtl {

// Raises EInvalidOperation "List index out of bounds (index)", the lists' answer to an index
// they do not hold.
[[noreturn]] void ListIndexError(int index);

class TStrings : public TObject {
  public:
    virtual int Count() const = 0;
    virtual AnsiString Get(int index) const = 0;
    virtual void Put(int index, const AnsiString& s) = 0;
    virtual TObject* GetObject(int index) const = 0;
    virtual void PutObject(int index, TObject* object) = 0;
    virtual void Insert(int index, const AnsiString& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    AnsiString operator[](int index) const { return Get(index); }
    AnsiString Strings(int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }

    int Add(const AnsiString& s);
    int AddObject(const AnsiString& s, TObject* object);
    void InsertObject(int index, const AnsiString& s, TObject* object);
    virtual int IndexOf(const AnsiString& s) const;  // exact match; -1 when absent
    int IndexOfObject(const TObject* object) const;

    // Every line followed by CR LF. Setting it splits at CR LF, CR or LF.
    virtual AnsiString Text() const;
    virtual void SetText(const AnsiString& text);

    // Reads the file whole (no sharing): the text ends at its first NUL; CR, LF and CR LF end a
    // line; no empty line after a final line end. Raises EFOpenError. Reading stops one byte
    // past TextCapacity, whose text SetText then refuses.
    virtual void LoadFromFile(const AnsiString& fileName);
    // Writes every line followed by CR LF, in place of the file or as a new one; a failed
    // write leaves the old file as it was. Raises EFCreateError, EWriteError.
    virtual void SaveToFile(const AnsiString& fileName) const;

    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

  protected:
    // Subclasses append through Insert(Count(), s) unless they know better.
    virtual int DoAdd(const AnsiString& s);
    // The most bytes of text the list takes.
    virtual std::size_t TextCapacity() const { return AnsiString().max_size() - 1; }
};

// The lines of text, split as Text and LoadFromFile split them.
std::vector<AnsiString> SplitLines(std::string_view text);

class TStringList : public TStrings {
  public:
    int Count() const override { return static_cast<int>(items_.size()); }
    AnsiString Get(int index) const override;
    void Put(int index, const AnsiString& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }

  private:
    struct Item {
        AnsiString text;
        TObject* object = nullptr;  // not owned
    };
    const Item& At(int index) const;
    Item& At(int index);
    std::vector<Item> items_;
};

}  // namespace rtl
