#pragma once

// The JSON reader of the NFS-e side, a thin layer over QJsonDocument: typed,
// forgiving reads by member name (an absent or null member reads as the
// empty value), wrappers for nested objects and arrays owned by the wrapper
// that handed them out, and the writing side. Qt's JSON values are copies, so
// a nested wrapper writes every change back into its parent.

#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace nfse {

// Text that is not valid JSON: Qt's message and the offset where it stopped.
class EJSONException : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A JSON value of another type than the one required.
class EInvalidCast : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class TJSONObject;
class TJSONArray;

class TJSON {
public:
    virtual ~TJSON() = default;
    virtual QString ToJSON() const = 0;

protected:
    TJSON() = default;
    // Wrappers handed out or taken over; freed last first with this one.
    template <typename W> W* Guardar(std::unique_ptr<W> w) {
        W* p = w.get();
        FContexts.push_back(std::move(w));
        return p;
    }
    void LiberarContextos();
    // Called after every change of a wrapper over a member of a parent.
    std::function<void(const QJsonValue&)> FGravarNoPai;

private:
    std::vector<std::unique_ptr<TJSON>> FContexts;
};

class TJSONObject : public TJSON {
public:
    TJSONObject() = default;
    explicit TJSONObject(const QJsonObject& AJSONObject) : FJSON(AJSONObject), FOwnerJSON(false) {}
    ~TJSONObject() override;

    // An empty text gives an empty object; anything else must parse as an
    // object (EJSONException, EInvalidCast).
    static std::unique_ptr<TJSONObject> Parse(const QString& AJSONString);

    QString ToJSON() const override;
    bool OwnerJSON() const { return FOwnerJSON; }
    const QJsonObject& JSON() const { return FJSON; }

    QString GetAsString(const QString& AName) const;
    platform::Currency GetAsCurrency(const QString& AName) const;
    double GetAsFloat(const QString& AName) const;
    int GetAsInteger(const QString& AName) const;
    qint64 GetAsInt64(const QString& AName) const;
    bool GetAsBoolean(const QString& AName) const;
    platform::TDateTime GetAsISODate(const QString& AName) const;
    platform::TDateTime GetAsDateTimeBr(const QString& AName) const;
    platform::TDateTime GetAsISODateTime(const QString& AName) const;
    platform::TDateTime GetAsISOTime(const QString& AName) const;
    // None when absent or null; otherwise a wrapper kept by this object.
    TJSONObject* GetAsJSONObject(const QString& AName);
    // Never none: an absent member is first added as an empty array.
    TJSONArray* GetAsJSONArray(const QString& AName);
    QStringList GetAsSplitResult(const QString& AName) const;
    bool IsNull(const QString& AName) const;
    QJsonValue GetAsValue(const QString& AName) const;

    TJSONObject& Value(const QString& AName, bool& AValue);
    TJSONObject& Value(const QString& AName, double& AValue);
    TJSONObject& Value(const QString& AName, int& AValue);
    TJSONObject& Value(const QString& AName, qint64& AValue);
    TJSONObject& Value(const QString& AName, QString& AValue);
    TJSONObject& Value(const QString& AName, platform::Currency& AValue);
    TJSONObject& Value(const QString& AName, QStringList& AValue);
    TJSONObject& ValueISODate(const QString& AName, platform::TDateTime& AValue);
    TJSONObject& ValueISODateTime(const QString& AName, platform::TDateTime& AValue);
    TJSONObject& ValueISOTime(const QString& AName, platform::TDateTime& AValue);

    // A number 0 or an empty text is left out unless AddEmpty.
    TJSONObject& AddPair(const QString& AName, bool AValue);
    TJSONObject& AddPair(const QString& AName, double AValue, bool AddEmpty = true);
    TJSONObject& AddPair(const QString& AName, int AValue, bool AddEmpty = true);
    TJSONObject& AddPair(const QString& AName, qint64 AValue, bool AddEmpty = true);
    TJSONObject& AddPair(const QString& AName, const QString& AValue, bool AddEmpty = true);
    TJSONObject& AddPair(const QString& AName, const char* AValue, bool AddEmpty = true);
    TJSONObject& AddPair(const QString& AName, const QStringList& AValue);
    // Write a copy of the wrapper's JSON and take the wrapper over.
    TJSONObject& AddPair(const QString& AName, std::unique_ptr<TJSONArray> AValue, bool AddEmpty = true);
    TJSONObject& AddPair(const QString& AName, std::unique_ptr<TJSONObject> AValue);
    TJSONObject& AddPairISODateTime(const QString& AName, platform::TDateTime AValue, bool AddEmpty = true);
    TJSONObject& AddPairISODate(const QString& AName, platform::TDateTime AValue, bool AddEmpty = true);
    TJSONObject& AddPairISOTime(const QString& AName, platform::TDateTime AValue, bool AddEmpty = true);
    // Copies the member AName of the object given as text (an empty object
    // when it has none).
    TJSONObject& AddPairJSONObject(const QString& AName, const QString& AValue);
    // Sets the member to the array given as JSON text.
    TJSONObject& AddPairJSONArray(const QString& AName, const QString& AValue);

private:
    friend class TJSONArray;
    QJsonValue membro(const QString& AName) const { return FJSON.value(AName); }
    void Definir(const QString& AName, const QJsonValue& v);

    QJsonObject FJSON;
    bool FOwnerJSON = true;
};

class TJSONArray : public TJSON {
public:
    TJSONArray() = default;
    explicit TJSONArray(const QJsonArray& AJSONArray) : FJSON(AJSONArray), FOwnerJSON(false) {}
    ~TJSONArray() override;

    // The text must parse as an array (EJSONException, EInvalidCast).
    static std::unique_ptr<TJSONArray> Parse(const QString& AJSONString);

    QString ToJSON() const override;
    bool OwnerJSON() const { return FOwnerJSON; }
    const QJsonArray& JSON() const { return FJSON; }
    int Count() const { return static_cast<int>(FJSON.size()); }
    // An index outside 0 .. Count-1 raises "List index out of bounds (n)".
    QString GetItems(int AIndex) const;
    QString Items(int AIndex) const { return GetItems(AIndex); }
    // A wrapper over a copy of the element's object, kept by this array.
    TJSONObject* GetItemAsJSONObject(int AIndex);
    TJSONObject* ItemAsJSONObject(int AIndex) { return GetItemAsJSONObject(AIndex); }

    TJSONArray& AddElement(const QString& AValue);
    TJSONArray& AddElementJSONString(const QString& AValue);
    TJSONArray& AddElementJSON(std::unique_ptr<TJSONObject> AValue);
    void Clear();

private:
    friend class TJSONObject;
    QJsonValue item(int AIndex) const;
    void Alterado();

    QJsonArray FJSON;
    bool FOwnerJSON = true;
};

} // namespace nfse
