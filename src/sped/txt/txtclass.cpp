#include "txtclass.h"

namespace sped {

TTXTClass::TTXTClass() = default;
TTXTClass::~TTXTClass() = default;

void TTXTClass::SetLinhasBuffer(int Value) {
    FLinhasBuffer = Value < 0 ? 0 : Value;
}

QString TTXTClass::LFill(const QString& Value, int, bool, QChar) const {
    return FDelimitador + Value;
}
QString TTXTClass::LFill(long double, int, int, bool, QChar, const QString&) const {
    return FDelimitador;
}
QString TTXTClass::LFill(platform::Currency, int, int, bool, QChar, const QString&) const {
    return FDelimitador;
}
QString TTXTClass::LFillInt(std::int64_t Value, int, bool, QChar) const {
    return FDelimitador + QString::number(Value);
}
QString TTXTClass::LFill(platform::TDateTime, const QString&, bool) const {
    return FDelimitador;
}
QString TTXTClass::LFill(const QDate&, const QString&, bool) const {
    return FDelimitador;
}
QString TTXTClass::DFill(double, int, bool) const {
    return FDelimitador;
}
QString TTXTClass::DFill(platform::Currency, int, bool) const {
    return FDelimitador;
}
QString TTXTClass::VDFill(const QVariant&, int) const {
    return FDelimitador;
}
QString TTXTClass::VDFill(const std::optional<double>&, int) const {
    return FDelimitador;
}
QString TTXTClass::VDFill(const std::optional<platform::Currency>&, int) const {
    return FDelimitador;
}
QString TTXTClass::VLFill(const QVariant&, int, int, QChar, const QString&) const {
    return FDelimitador;
}
QString TTXTClass::VLFill(const std::optional<double>&, int, int, QChar, const QString&) const {
    return FDelimitador;
}
QString TTXTClass::VLFill(const std::optional<platform::Currency>&, int, int, QChar, const QString&) const {
    return FDelimitador;
}
QString TTXTClass::RFill(const QString& Value, int, QChar) const {
    return FDelimitador + Value;
}

int TTXTClass::Add(const QString& Line, bool AddDelimiter) {
    FConteudo.append(AddDelimiter ? Line + FDelimitador : Line);
    return int(FConteudo.size()) - 1;
}
void TTXTClass::WriteBuffer() {}
void TTXTClass::LoadFromFile() {}
void TTXTClass::Reset() {
    FConteudo.clear();
}

void TTXTClass::Check(bool Condicao, const QString& Msg) const {
    if (!Condicao && FOnError)
        FOnError(Msg);
}

void TSPED::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

} // namespace sped
