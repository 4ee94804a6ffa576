#include "nfe/leitor.h"

#include "nfe/busca.h"
#include "nfe/marcas.h"
#include "nfe/xml_helpers.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/win1252.h"

#include <QDate>
#include <QFile>
#include <cmath>
#include <cstring>
#include <limits>

namespace nfe {

using platform::EArgumentOutOfRange;
using platform::EConvertError;
using platform::TDateTime;
using platform::Trim;

namespace {

QString maiusculasAscii(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return r;
}

// The text without the characters up to the blank at both ends.
QStringView aparado(QStringView s) {
    if (s.isEmpty() || (s.front().unicode() > 32 && s.back().unicode() > 32))
        return s;
    qsizetype a = 0, b = s.size();
    while (a < b && s[a].unicode() <= 32)
        ++a;
    while (b > a && s[b - 1].unicode() <= 32)
        --b;
    return s.mid(a, b - a);
}

inline char16_t maiuscula(char16_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
}

// First 0-based position of `agulha` (ASCII upper case, starting with '<')
// in `texto`, ASCII letters compared without case; -1 when absent.
qsizetype indexOfSemCaixa(QStringView texto, QStringView agulha) {
    const qsizetype n = agulha.size();
    if (n == 0 || n > texto.size())
        return -1;
    const QChar primeiro = agulha.front();
    const qsizetype ultimo = texto.size() - n;
    for (qsizetype p = texto.indexOf(primeiro); p >= 0 && p <= ultimo; p = texto.indexOf(primeiro, p + 1)) {
        qsizetype k = 1;
        while (k < n && maiuscula(texto[p + k].unicode()) == agulha[k].unicode())
            ++k;
        if (k == n)
            return p;
    }
    return -1;
}

// First "<T>" and first "</T>" in one pass, T in ASCII upper case, letters
// of the text compared without case; -1 when absent.
void localizarTag(QStringView texto, QStringView T, qsizetype& abre, qsizetype& fecha) {
    abre = fecha = -1;
    const char16_t* d = texto.utf16();
    const char16_t* t = T.utf16();
    const qsizetype n = texto.size();
    const qsizetype L = T.size();
    for (qsizetype p = 0; p < n; ++p) {
        if (d[p] != u'<')
            continue;
        qsizetype q = p + 1;
        const bool barra = q < n && d[q] == u'/';
        if (barra)
            ++q;
        qsizetype& alvo = barra ? fecha : abre;
        if (alvo >= 0 || q + L >= n || d[q + L] != u'>')
            continue;
        qsizetype k = 0;
        while (k < L && maiuscula(d[q + k]) == t[k])
            ++k;
        if (k == L) {
            alvo = p;
            if (abre >= 0 && fecha >= 0)
                return;
        }
    }
}

// Whether a field's or attribute's text holds the character: a plain scan,
// cheaper on these short texts than a general search.
inline bool tem(QStringView texto, char16_t c) {
    const char16_t* d = texto.utf16();
    for (qsizetype k = 0, n = texto.size(); k < n; ++k)
        if (d[k] == c)
            return true;
    return false;
}

// Exact search from `de` for the short tags of the scanner: a plain scan for
// the first character, cheaper here than a general substring search.
qsizetype indexOfExato(QStringView texto, QStringView agulha, qsizetype de = 0) {
    const qsizetype n = agulha.size();
    const qsizetype ultimo = texto.size() - n;
    if (n == 0)
        return de <= texto.size() ? de : -1;
    const char16_t* d = texto.utf16();
    const char16_t* a = agulha.utf16();
    const char16_t primeiro = a[0];
    for (qsizetype p = de; p <= ultimo; ++p) {
        if (d[p] != primeiro)
            continue;
        qsizetype k = 1;
        while (k < n && d[p + k] == a[k])
            ++k;
        if (k == n)
            return p;
    }
    return -1;
}

// 1-based position as the scanner counts, 0 when absent.
inline qsizetype pos1(QStringView texto, QStringView agulha) {
    return indexOfExato(texto, agulha) + 1;
}

[[noreturn]] void erroIndiceNivel(int indice) {
    throw EArgumentOutOfRange(QStringLiteral("Índice de nível fora dos limites (%1)").arg(indice));
}

} // namespace

bool LerDecimal(const QString& conteudo, double& valor) {
    const QString s = Trim(conteudo);
    if (s.isEmpty())
        return false;
    const qsizetype ultimo = std::max(s.lastIndexOf(QLatin1Char('.')), s.lastIndexOf(QLatin1Char(',')));
    QString n;
    n.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (i == ultimo)
                n.append(QLatin1Char('.'));
        } else {
            n.append(c);
        }
    }
    // [+-] digits [. digits] [e [+-] digits], with digits on one side of the point
    qsizetype i = 0;
    const qsizetype t = n.size();
    auto digito = [&](qsizetype k) { return k < t && n.at(k).unicode() >= '0' && n.at(k).unicode() <= '9'; };
    if (i < t && (n.at(i) == QLatin1Char('+') || n.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype digitos = 0;
    while (digito(i)) {
        ++i;
        ++digitos;
    }
    if (i < t && n.at(i) == QLatin1Char('.')) {
        ++i;
        while (digito(i)) {
            ++i;
            ++digitos;
        }
    }
    if (digitos == 0)
        return false;
    if (i < t && (n.at(i) == QLatin1Char('e') || n.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < t && (n.at(i) == QLatin1Char('+') || n.at(i) == QLatin1Char('-')))
            ++i;
        if (!digito(i))
            return false;
        while (digito(i))
            ++i;
    }
    if (i != t)
        return false;
    bool ok = false;
    valor = n.toDouble(&ok);
    return ok && std::isfinite(valor);
}

namespace {

// A date or time part cut at a fixed 1-based position.
int parte(const QString& texto, int inicio, int tamanho) {
    const QStringView p = QStringView(texto).mid(inicio - 1, tamanho);
    // digits alone, the most common, read here as StrToInt reads them
    std::int32_t v = 0;
    bool algarismos = !p.isEmpty() && p.size() <= 9;
    for (qsizetype k = 0; algarismos && k < p.size(); ++k) {
        const char16_t u = p[k].unicode();
        algarismos = u >= '0' && u <= '9';
        v = v * 10 + (u - '0');
    }
    if (!algarismos)
        v = StrToInt(p.toString());
    if (v < 0 || v > 65535)
        throw EArgumentOutOfRange(QStringLiteral("Valor fora do intervalo: %1").arg(v));
    return v;
}

int parteOpcional(const QString& texto, int inicio, int tamanho) {
    try {
        return parte(texto, inicio, tamanho);
    } catch (const EConvertError&) {
        return 0;
    }
}

TDateTime data(const QString& texto, int ano, int mes, int dia) {
    if (ano < 1 || ano > 9999 || !QDate(ano, mes, dia).isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return platform::EncodeDate(ano, mes, dia);
}

double hora(const QString& texto, int h, int m, int s) {
    if (h > 23 || m > 59 || s > 59)
        throw EConvertError(QStringLiteral("'%1' não é uma hora válida").arg(texto));
    return ((h * 60.0 + m) * 60.0 + s) / 86400.0;
}

TDateTime dataHora(const QString& texto, int ano, int mes, int dia, int h, int m, int s) {
    const TDateTime d = data(texto, ano, mes, dia);
    const double t = hora(texto, h, m, s);
    return d >= 0 ? d + t : d - t;
}

TDateTime lerDataHora(const QString& c) {
    if (c.contains(QLatin1Char('/'))) {
        const int dia = parte(c, 1, 2), mes = parte(c, 4, 2), ano = parte(c, 7, 4);
        if (c.size() < 11)
            throw EArgumentOutOfRange(QStringLiteral("Índice de texto fora dos limites (11) em '%1'").arg(c));
        const QChar separador = c.at(10);
        if (separador == QLatin1Char('T') || separador == QLatin1Char(' '))
            return dataHora(c, ano, mes, dia, parte(c, 12, 2), parte(c, 15, 2), parteOpcional(c, 18, 2));
        return dataHora(c, ano, mes, dia, parte(c, 11, 2), parte(c, 14, 2), parteOpcional(c, 17, 2));
    }
    const int ano = parte(c, 1, 4), mes = parte(c, 6, 2), dia = parte(c, 9, 2);
    return dataHora(c, ano, mes, dia, parte(c, 12, 2), parte(c, 15, 2), parteOpcional(c, 18, 2));
}

// The date and time types, of a content that is not empty.
TValorCampo converterData(TpcnTipoCampo tipo, const QString& c) {
    switch (tipo) {
    case tcDat:
        return TValorCampo::DataHora(data(c, parte(c, 1, 4), parte(c, 6, 2), parte(c, 9, 2)));
    case tcDatHor:
        return TValorCampo::DataHora(lerDataHora(c));
    case tcHor:
        return TValorCampo::DataHora(hora(c, parte(c, 1, 2), parte(c, 4, 2), parte(c, 7, 2)));
    case tcDatCFe:
        return TValorCampo::DataHora(data(c, parte(c, 1, 4), parte(c, 5, 2), parte(c, 7, 2)));
    case tcHorCFe:
        return TValorCampo::DataHora(hora(c, parte(c, 1, 2), parte(c, 3, 2), parte(c, 5, 2)));
    case tcDatVcto:
        return TValorCampo::DataHora(data(c, parte(c, 7, 4), parte(c, 4, 2), parte(c, 1, 2)));
    case tcDatHorCFe:
        return TValorCampo::DataHora(dataHora(c, parte(c, 1, 4), parte(c, 5, 2), parte(c, 7, 2), parte(c, 9, 2),
                                              parte(c, 11, 2), parte(c, 13, 2)));
    case tcDatBol:
        return TValorCampo::DataHora(data(c, parte(c, 5, 4), parte(c, 3, 2), parte(c, 1, 2)));
    default:
        return TValorCampo::Texto(c);
    }
}

// The digits of the text as a 32- or 64-bit integer; 0 when there are none
// or too many for the type.
std::int64_t soDigitos(QStringView c, std::int64_t maximo) {
    std::uint64_t v = 0;
    bool algum = false;
    for (QChar ch : c) {
        const char16_t u = ch.unicode();
        if (u < '0' || u > '9')
            continue;
        algum = true;
        if (v > (static_cast<std::uint64_t>(maximo) - (u - '0')) / 10)
            return 0;
        v = v * 10 + (u - '0');
    }
    return algum ? static_cast<std::int64_t>(v) : 0;
}

constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal field as LerDecimal reads it. Texts of a sign, digits and
// separators alone are read here: their digits make an integer below 2^53
// and the decimals a power of ten up to 10^22, both exact as doubles, so one
// division gives the correctly rounded number; amounts of up to four
// decimals below 10^11 are also kept exactly in ten-thousandths (the double
// of such a text rounds back to the same count). Other texts go through
// LerDecimal.
TValorCampo lerCampoDecimal(QStringView c) {
    qsizetype i = 0;
    bool negativo = false;
    if (!c.isEmpty() && (c.front() == u'+' || c.front() == u'-')) {
        negativo = c.front() == u'-';
        ++i;
    }
    // one pass: the digits as one integer, and how many follow the last
    // separator
    std::uint64_t m = 0;
    int digitos = 0, decimais = 0;
    bool separado = false, simples = true;
    for (qsizetype k = i; k < c.size(); ++k) {
        const char16_t u = c[k].unicode();
        if (u == '.' || u == ',') {
            separado = true;
            decimais = 0;
            continue;
        }
        if (u < '0' || u > '9' || m >= (std::uint64_t(1) << 53)) {
            simples = false;
            break;
        }
        m = m * 10 + (u - '0');
        ++digitos;
        ++decimais;
    }
    if (!separado)
        decimais = 0;
    if (m >= (std::uint64_t(1) << 53) || decimais > 22)
        simples = false;
    if (!simples || (negativo && m == 0)) {
        double v = 0;
        if (!LerDecimal(c.toString(), v))
            v = 0;
        return TValorCampo::Real(v);
    }
    if (digitos == 0)
        return TValorCampo::Decimal(0, 0);
    double v = static_cast<double>(m) / kPotencias[decimais];
    if (negativo)
        v = -v;
    if (decimais <= 4 && static_cast<double>(m) < kPotencias[11 + decimais]) {
        const std::int64_t bruto = static_cast<std::int64_t>(m) * static_cast<std::int64_t>(kPotencias[4 - decimais]);
        return TValorCampo::Decimal(v, negativo ? -bruto : bruto);
    }
    return TValorCampo::Real(v);
}

TValorCampo converter(TpcnTipoCampo tipo, QStringView tag, QStringView c);

TValorCampo converterAusente(TpcnTipoCampo tipo, QStringView tag);

// What converter gives a field that is absent (a null value), without the
// general conversions for the types that need none.
inline TValorCampo valorAusente(TpcnTipoCampo tipo, QStringView tag) {
    switch (tipo) {
    case tcStr:
    case tcEsp:
        return TValorCampo::Texto(QString());
    case tcInt:
        return TValorCampo::Inteiro(0);
    case tcInt64:
        return TValorCampo::Inteiro64(0);
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10:
        return TValorCampo::Decimal(0, 0);
    default:
        return converterAusente(tipo, tag);
    }
}

TValorCampo converterAusente(TpcnTipoCampo tipo, QStringView tag) {
    return converter(tipo, tag, QStringView());
}

// `tag` is the field's tag as asked; errors name it in upper case.
TValorCampo converter(TpcnTipoCampo tipo, QStringView tag, QStringView c) {
    switch (tipo) {
    case tcStr:
        if (!tem(c, u'&') && !tem(c, u'<')) // no entity, no CDATA
            return TValorCampo::Texto(c.toString());
        return TValorCampo::Texto(ReverterFiltroTextoXML(c.toString()));
    case tcEsp:
        return TValorCampo::Texto(c.toString());
    case tcInt:
        return TValorCampo::Inteiro(static_cast<std::int32_t>(soDigitos(c, std::numeric_limits<std::int32_t>::max())));
    case tcInt64:
        return TValorCampo::Inteiro64(soDigitos(c, std::numeric_limits<std::int64_t>::max()));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10:
        return lerCampoDecimal(c);
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
    case tcDe1:
        throw platform::Exception(
            QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(maiusculasAscii(tag.toString()), c.toString()));
    default:
        break;
    }
    if (c.isEmpty())
        return TValorCampo::DataHora(0);
    return converterData(tipo, c.toString());
}

} // namespace

// ---- TValorCampo ------------------------------------------------------------

TValorCampo TValorCampo::Texto(QString texto) {
    TValorCampo v;
    v.m_tipo = Tipo::Texto;
    v.m_texto = std::move(texto);
    return v;
}

TValorCampo TValorCampo::Inteiro(std::int32_t valor) {
    TValorCampo v;
    v.m_tipo = Tipo::Inteiro;
    v.m_inteiro = valor;
    return v;
}

TValorCampo TValorCampo::Inteiro64(std::int64_t valor) {
    TValorCampo v;
    v.m_tipo = Tipo::Inteiro64;
    v.m_inteiro = valor;
    return v;
}

TValorCampo TValorCampo::Real(double valor) {
    TValorCampo v;
    v.m_tipo = Tipo::Real;
    v.m_real = valor;
    return v;
}

TValorCampo TValorCampo::Decimal(double valor, std::int64_t decimosDeMilesimo) {
    TValorCampo v;
    v.m_tipo = Tipo::Real;
    v.m_real = valor;
    v.m_inteiro = decimosDeMilesimo;
    v.m_exato = true;
    return v;
}

TValorCampo TValorCampo::DataHora(platform::TDateTime valor) {
    TValorCampo v;
    v.m_tipo = Tipo::DataHora;
    v.m_real = valor;
    return v;
}

QString TValorCampo::AsString() && {
    if (m_tipo == Tipo::Texto)
        return std::move(m_texto);
    return static_cast<const TValorCampo&>(*this).AsString();
}

QString TValorCampo::AsString() const& {
    switch (m_tipo) {
    case Tipo::Texto:
        return m_texto;
    case Tipo::Inteiro:
    case Tipo::Inteiro64:
        return QString::number(m_inteiro);
    case Tipo::Real:
        return QString::number(m_real, 'g', QLocale::FloatingPointShortest);
    case Tipo::DataHora:
        return m_real == 0 ? QString() : platform::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), m_real);
    }
    return {};
}

std::int32_t TValorCampo::AsInteger() const {
    const std::int64_t v = AsInt64();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw platform::EOverflow(QStringLiteral("Valor inteiro fora do intervalo: %1").arg(v));
    return static_cast<std::int32_t>(v);
}

std::int64_t TValorCampo::AsInt64() const {
    switch (m_tipo) {
    case Tipo::Texto: {
        const QString s = Trim(m_texto);
        bool ok = false;
        const qlonglong v = s.toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(m_texto));
        return v;
    }
    case Tipo::Inteiro:
    case Tipo::Inteiro64:
        return m_inteiro;
    case Tipo::Real:
    case Tipo::DataHora:
        if (!(std::fabs(m_real) < 9.2e18))
            throw platform::EOverflow(QStringLiteral("Valor fora do intervalo: %1").arg(m_real));
        return static_cast<std::int64_t>(std::nearbyint(m_real));
    }
    return 0;
}

double TValorCampo::AsFloat() const {
    switch (m_tipo) {
    case Tipo::Texto: {
        double v = 0;
        if (!LerDecimal(m_texto, v))
            throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(m_texto));
        return v;
    }
    case Tipo::Inteiro:
    case Tipo::Inteiro64:
        return static_cast<double>(m_inteiro);
    case Tipo::Real:
    case Tipo::DataHora:
        return m_real;
    }
    return 0;
}

platform::Currency TValorCampo::AsCurrency() const {
    if (m_tipo == Tipo::Inteiro || m_tipo == Tipo::Inteiro64)
        return platform::Currency::fromInt(m_inteiro);
    if (m_exato)
        return platform::Currency::fromRaw(m_inteiro);
    return platform::Currency::fromDouble(AsFloat());
}

platform::TDateTime TValorCampo::AsDateTime() const {
    return AsFloat();
}

std::int32_t StrToInt(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).unicode() <= 32)
        ++i;
    bool ok = false;
    const QString resto = texto.mid(i);
    int v = 0;
    if (!resto.isEmpty() && resto.at(0).unicode() > 32 && resto.back().unicode() > 32)
        v = resto.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return v;
}

// ---- TLeitor ----------------------------------------------------------------

bool TLeitor::CarregarArquivo(const QString& CaminhoArquivo) {
    QFile arquivo(CaminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw platform::EFileError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(CaminhoArquivo, arquivo.errorString()));
    const QString texto = platform::fromWin1252(arquivo.readAll());
    QString saida;
    saida.reserve(texto.size() + texto.size() / 20);
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    while (inicio < n) {
        qsizetype fim = inicio;
        while (fim < n && texto.at(fim) != QLatin1Char('\r') && texto.at(fim) != QLatin1Char('\n'))
            ++fim;
        saida += QStringView(texto).mid(inicio, fim - inicio);
        saida += QLatin1String("\r\n");
        if (fim < n && texto.at(fim) == QLatin1Char('\r') && fim + 1 < n && texto.at(fim + 1) == QLatin1Char('\n'))
            ++fim;
        inicio = fim + 1;
    }
    Arquivo = saida;
    return true;
}

bool TLeitor::CarregarArquivo(QIODevice& AStream) {
    Arquivo = platform::fromWin1252(AStream.readAll());
    return true;
}

std::shared_ptr<const TMarcasDoTexto> TLeitor::marcasDe(const QString& texto) {
    const auto mesmo = [&texto](const std::shared_ptr<const TMarcasDoTexto>& m) {
        return m && m->Texto().constData() == texto.constData() && m->Texto().size() == texto.size();
    };
    // The listed texts are held here, so a text of the same data and size is
    // the same text: a changed copy would have been detached from them.
    if (mesmo(m_marcas))
        return m_marcas;
    if (mesmo(m_marcasAnteriores)) {
        // the whole text back after its items were read one by one
        std::swap(m_marcas, m_marcasAnteriores);
        return m_marcas;
    }
    if (mesmo(m_marcasAvulsas))
        return m_marcasAvulsas;
    auto marcas = std::make_shared<const TMarcasDoTexto>(texto);
    if (texto.constData() == Arquivo.constData() && texto.size() == Arquivo.size()) {
        // The largest text listed so far is kept aside: the reader puts it
        // back after reading the items.
        if (!m_marcasAnteriores || (m_marcas && m_marcas->Texto().size() >= m_marcasAnteriores->Texto().size()))
            m_marcasAnteriores = std::move(m_marcas);
        m_marcas = marcas;
    } else {
        m_marcasAvulsas = marcas;
    }
    return marcas;
}

const TLeitor::TTrecho& TLeitor::trechoDoGrupo() {
    if (Grupo.constData() != m_dadosGrupo || Grupo.size() != m_tamanhoGrupo || !m_trechoGrupo.marcas) {
        // Grupo was set from outside: its own text is listed.
        m_trechoGrupo = {marcasDe(Grupo), 0, Grupo.size()};
        m_dadosGrupo = Grupo.constData();
        m_tamanhoGrupo = Grupo.size();
    }
    return m_trechoGrupo;
}

QStringView TLeitor::grupoAtual() {
    if (!grupoNoTrecho())
        return Grupo;
    if (!m_trechoGrupo.marcas)
        return {};
    return QStringView(m_trechoGrupo.marcas->Texto())
        .mid(m_trechoGrupo.inicio, m_trechoGrupo.fim - m_trechoGrupo.inicio);
}

void TLeitor::DefineGrupo(const QString& texto) {
    Grupo = texto;
    m_grupoNoTrecho = false;
}

void TLeitor::LimitaArquivo(qsizetype inicio, qsizetype fim) {
    m_limiteInicio = inicio;
    m_limiteFim = fim;
    m_dadosLimite = Arquivo.constData();
    m_tamanhoLimite = Arquivo.size();
}

void TLeitor::LiberaArquivo() {
    m_limiteInicio = m_limiteFim = -1;
    m_dadosLimite = nullptr;
    m_tamanhoLimite = -1;
}

namespace {

inline std::size_t vagaDoNome(const void* chave, qsizetype tamanho, std::size_t vagas) {
    const auto h = (reinterpret_cast<std::uintptr_t>(chave) + static_cast<std::uintptr_t>(tamanho)) *
                   static_cast<std::uintptr_t>(0x9E3779B97F4A7C15ull);
    return static_cast<std::size_t>(h >> 40) & (vagas - 1);
}

} // namespace

template <typename Nome>
const TLeitor::TNomeGuardado* TLeitor::idsGuardados(const TMarcasDoTexto& marcas, Nome nome, bool latin1, bool fixo) {
    // slots in sets of four, so that names whose slots coincide are all kept
    constexpr std::size_t kVagas = 1024;
    constexpr std::size_t kVias = 4;
    const qsizetype n = nome.size();
    if (n == 0 || n > static_cast<qsizetype>(std::tuple_size_v<decltype(TNomeGuardado::nome)>))
        return nullptr;
    thread_local std::vector<TNomeGuardado> guardados(kVagas);
    thread_local std::size_t substituida = 0;
    TNomeGuardado* const conjunto = guardados.data() + (vagaDoNome(nome.data(), n, kVagas) & ~(kVias - 1));
    // the name's characters as they are held, one byte or two each
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(*nome.data());
    TNomeGuardado* achado = nullptr;
    for (std::size_t k = 0; k < kVias && achado == nullptr; ++k) {
        TNomeGuardado& c = conjunto[k];
        if (c.chave == nome.data() && c.tamanho == n && c.latin1 == latin1 &&
            (fixo || std::memcmp(c.bytes.data(), nome.data(), bytes) == 0))
            achado = &c;
    }
    if (achado == nullptr) {
        // a free slot of the set, else each one in turn
        for (std::size_t k = 0; k < kVias && achado == nullptr; ++k)
            if (conjunto[k].chave == nullptr)
                achado = &conjunto[k];
        if (achado == nullptr)
            achado = &conjunto[substituida++ % kVias];
        TNomeGuardado& g = *achado;
        g.chave = nome.data();
        g.tamanho = n;
        g.latin1 = latin1;
        std::memcpy(g.bytes.data(), nome.data(), bytes);
        for (qsizetype k = 0; k < n; ++k)
            g.nome[static_cast<std::size_t>(k)] = static_cast<char16_t>(nome[k].unicode());
        const QStringView aparadoDoNome = aparado(QStringView(g.nome.data(), n));
        g.inicio = aparadoDoNome.utf16() - g.nome.data();
        g.fim = g.inicio + aparadoDoNome.size();
        g.simples = TMarcasDoTexto::NomeSimples(aparadoDoNome);
        TMarcasDoTexto::HashesDoNome(aparadoDoNome, g.hash, g.hashBarra);
        g.serie = 0;
    }
    TNomeGuardado& g = *achado;
    if (!g.simples)
        return nullptr;
    if (g.serie != marcas.Serie()) {
        marcas.IdsDosHashes(g.Nome(), g.hash, g.hashBarra, g.abre, g.fecha);
        g.serie = marcas.Serie();
    }
    return &g;
}

namespace {

// The searches of one Extrai over one listed text, each with the tags
// looked up in its list, or in the text itself for a tag that holds a blank,
// ">", ":" or "<" (such as the start tag of one item with its attribute).
struct TBuscaGrupo {
    TBuscaGrupo(const TMarcasDoTexto& m, QStringView i, QStringView f, std::int32_t idI, std::int32_t idF,
                bool simplesI, bool simplesF)
        : marcas(m), texto(m.Texto()), inicio(i), fim(f), inicioSimples(simplesI), fimSimples(simplesF), idInicio(idI),
          idFim(idF) {}

    const TMarcasDoTexto& marcas;
    QStringView texto;
    QStringView inicio;
    QStringView fim;
    bool inicioSimples;
    bool fimSimples;
    std::int32_t idInicio;
    std::int32_t idFim;

    // First `prefixo`, `nome` and `terminador` one after the other at or
    // after de, wholly before ate, searched in the text itself without
    // joining them.
    qsizetype buscaNoTexto(QStringView prefixo, QStringView nome, char16_t terminador, qsizetype de,
                           qsizetype ate) const {
        const QStringView ateFim = texto.left(ate);
        const qsizetype k = prefixo.size();
        if (nome.isEmpty()) {
            const QString marca = prefixo.toString() + QChar(terminador);
            return indexOfExato(ateFim, marca, de);
        }
        for (qsizetype q = indexOfExato(ateFim, nome, de + k); q >= 0; q = indexOfExato(ateFim, nome, q + 1)) {
            const qsizetype fimNome = q + nome.size();
            if (fimNome >= ateFim.size())
                return -1;
            if (ateFim[fimNome] == QChar(terminador) && ateFim.sliced(q - k, k) == prefixo)
                return q - k;
        }
        return -1;
    }

    // First "</fim" + terminador at or after de, wholly before ate.
    qsizetype fechamento(char16_t terminador, qsizetype de, qsizetype ate) const {
        if (fimSimples)
            return marcas.PrimeiraDoId(idFim, true, fim, terminador, de, ate, false);
        return buscaNoTexto(u"</", fim, terminador, de, ate);
    }

    // The closing tag as the scanner takes it: "</fim>", else "</fim:".
    qsizetype fechamentoOuPrefixo(qsizetype de, qsizetype ate) const {
        const qsizetype p = fechamento(u'>', de, ate);
        return p >= 0 ? p : fechamento(u':', de, ate);
    }

    // "<inicio>", else "<inicio ", else "<inicio:".
    qsizetype abertura(qsizetype de, qsizetype ate) const {
        if (inicioSimples && idInicio < 0)
            return -1;
        for (char16_t terminador : {u'>', u' ', u':'}) {
            qsizetype p;
            if (inicioSimples) {
                p = marcas.PrimeiraDoId(idInicio, false, inicio, terminador, de, ate, false);
            } else {
                p = buscaNoTexto(u"<", inicio, terminador, de, ate);
            }
            if (p >= 0)
                return p;
        }
        return -1;
    }
};

} // namespace

bool TLeitor::Extrai(int nivel, QStringView TagInicio, QStringView TagFim, int item) {
    if (nivel < 1 || nivel - 1 >= kNiveis)
        erroIndiceNivel(nivel - 1);
    // Level 0 is Arquivo, or the stretch of it that LimitaArquivo set.
    TTrecho& zero = m_trechos[0];
    if (!zero.marcas || zero.marcas->Texto().constData() != Arquivo.constData() ||
        zero.marcas->Texto().size() != Arquivo.size())
        zero.marcas = marcasDe(Arquivo);
    const bool limitado =
        m_limiteInicio >= 0 && m_dadosLimite == Arquivo.constData() && m_tamanhoLimite == Arquivo.size();
    zero.inicio = limitado ? m_limiteInicio : 0;
    zero.fim = limitado ? m_limiteFim : Arquivo.size();
    m_nivelPorCortar[0] = true;
    const QStringView inicio = aparado(TagInicio);
    QStringView fim = aparado(TagFim);
    if (fim.isEmpty())
        fim = inicio;
    Grupo = QString();
    m_trechoGrupo = {};
    m_grupoNoTrecho = false;

    const TTrecho& anterior = m_trechos[static_cast<std::size_t>(nivel - 1)];
    if (!anterior.marcas)
        return false; // a level never filled is an empty text
    // the ids of "<inicio" and "</fim" in the level's list, when the names are simple
    const auto ids = [this, &anterior](QStringView nome, bool& simples, std::int32_t& abre, std::int32_t& fecha) {
        if (const TNomeGuardado* g = idsDe(*anterior.marcas, nome)) {
            simples = true;
            abre = g->abre;
            fecha = g->fecha;
            return;
        }
        simples = TMarcasDoTexto::NomeSimples(nome);
        if (simples)
            anterior.marcas->IdsDoNome(nome, abre, fecha);
    };
    bool inicioSimples = false, fimSimples = false;
    std::int32_t idInicio = -1, idFim = -1, naoUsado = -1;
    ids(inicio, inicioSimples, idInicio, naoUsado);
    // a simple name that the level's text never holds as a start tag: none
    if (inicioSimples && idInicio < 0)
        return false;
    if (fim.data() == inicio.data() && fim.size() == inicio.size()) {
        fimSimples = inicioSimples;
        idFim = naoUsado;
    } else {
        ids(fim, fimSimples, naoUsado, idFim);
    }
    const TBuscaGrupo busca(*anterior.marcas, inicio, fim, idInicio, idFim, inicioSimples, fimSimples);
    const qsizetype L = fim.size();
    const qsizetype ate = anterior.fim;

    // Occurrence `item`: item - 1 times the text is cut just after the first
    // "</fim>", or L + 2 characters on when there is none.
    qsizetype de = anterior.inicio;
    for (int k = 1; k < item && de < ate; ++k) {
        const qsizetype p = busca.fechamento(u'>', de, ate);
        de = std::min(p >= 0 ? p + L + 3 : de + L + 2, ate);
    }
    // The start tag is searched up to one past the first closing tag (in the
    // first L + 3 characters when there is none).
    const qsizetype primeiroFecha = busca.fechamentoOuPrefixo(de, ate);
    const qsizetype corte = std::min(primeiroFecha >= 0 ? primeiroFecha + L + 4 : de + L + 3, ate);
    const qsizetype abre = de < corte ? busca.abertura(de, corte) : -1;
    if (abre < 0)
        return false;

    const qsizetype c = busca.fechamentoOuPrefixo(abre, corte);
    qsizetype termino = std::min(c >= 0 ? c + L + 3 : abre + L + 2, corte);
    while (termino > abre && busca.texto[termino - 1].unicode() <= 32)
        --termino;
    if (nivel >= kNiveis)
        erroIndiceNivel(nivel);
    TTrecho trecho{anterior.marcas, abre, termino};
    m_trechos[static_cast<std::size_t>(nivel)] = trecho;
    m_nivelPorCortar[static_cast<std::size_t>(nivel)] = true;
    m_trechoGrupo = std::move(trecho);
    m_grupoNoTrecho = true;
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString& TagInicio, QString TagFim, int item) {
    if (!Extrai(nivel, TagInicio, TagFim, item))
        return {};
    const QString grupo = QStringView(m_trechoGrupo.marcas->Texto())
                              .mid(m_trechoGrupo.inicio, m_trechoGrupo.fim - m_trechoGrupo.inicio)
                              .toString();
    m_niveis[static_cast<std::size_t>(nivel)] = grupo;
    m_nivelPorCortar[static_cast<std::size_t>(nivel)] = false;
    Grupo = grupo;
    m_grupoNoTrecho = false;
    m_dadosGrupo = Grupo.constData();
    m_tamanhoGrupo = Grupo.size();
    return grupo;
}

TValorCampo TLeitor::rCampo(TpcnTipoCampo Tipo, const QString& TAG, const QString& TAGparada) {
    return campo(Tipo, aparado(TAG), aparado(TAGparada), nullptr, trechoDoCampo());
}

namespace {

// slots in sets of four, so that names whose slots coincide are all kept
constexpr std::size_t kVagasFixas = 1024;
constexpr std::size_t kViasFixas = 4;

} // namespace

inline const TLeitor::TFixoGuardado* TLeitor::idsDoFixo(const TMarcasDoTexto& marcas, TTagFixa tag) {
    thread_local std::vector<TFixoGuardado> guardados(kVagasFixas);
    TFixoGuardado* const conjunto =
        guardados.data() + (vagaDoNome(tag.dados, tag.tamanho, kVagasFixas) & ~(kViasFixas - 1));
    TFixoGuardado* f = nullptr;
    for (std::size_t k = 0; k < kViasFixas; ++k)
        if (conjunto[k].chave == tag.dados && conjunto[k].tamanho == tag.tamanho) {
            f = &conjunto[k];
            break;
        }
    if (f == nullptr)
        return guardaFixo(marcas, tag, conjunto);
    if (f->serie != marcas.Serie()) {
        marcas.IdsDosHashes(f->Nome(), f->hash, f->hashBarra, f->ids[0], f->ids[1]);
        f->serie = marcas.Serie();
    }
    return f;
}

TLeitor::TFixoGuardado* TLeitor::guardaFixo(const TMarcasDoTexto& marcas, TTagFixa tag, TFixoGuardado* conjunto) {
    thread_local std::size_t substituida = 0;
    // the name as the general path keeps it, with its ids in `marcas`: not
    // kept here unless simple
    const TNomeGuardado* g = idsGuardados(marcas, QLatin1String(tag.dados, tag.tamanho), true, true);
    if (g == nullptr)
        return nullptr;
    TFixoGuardado* achado = nullptr;
    for (std::size_t k = 0; k < kViasFixas && achado == nullptr; ++k)
        if (conjunto[k].chave == nullptr)
            achado = &conjunto[k];
    if (achado == nullptr)
        achado = &conjunto[substituida++ % kViasFixas];
    TFixoGuardado& f = *achado;
    f.chave = tag.dados;
    f.tamanho = tag.tamanho;
    f.nome = g->nome;
    f.inicio = static_cast<std::int32_t>(g->inicio);
    f.fim = static_cast<std::int32_t>(g->fim);
    f.hash = g->hash;
    f.hashBarra = g->hashBarra;
    f.serie = g->serie;
    f.ids = {g->abre, g->fecha};
    return achado;
}

TValorCampo TLeitor::rCampoFixo(TpcnTipoCampo Tipo, TTagFixa TAG) {
    const TTrecho* g = trechoDoCampo();
    if (g != nullptr)
        if (const TFixoGuardado* f = idsDoFixo(*g->marcas, TAG)) {
            // A name the text never holds as a start or an end tag reads as
            // an absent field, wherever the group stands.
            if (f->ids[0] < 0 && f->ids[1] < 0)
                return valorAusente(Tipo, f->Nome());
            return campo(Tipo, f->Nome(), QStringView(), f->ids.data(), g);
        }
    return campoDoNome(Tipo, QLatin1String(TAG.dados, TAG.tamanho), true);
}

TValorCampo TLeitor::rCampo(TpcnTipoCampo Tipo, QLatin1String TAG) {
    return campoDoNome(Tipo, TAG, false);
}

TValorCampo TLeitor::campoDoNome(TpcnTipoCampo Tipo, QLatin1String TAG, bool fixo) {
    const TTrecho* g = trechoDoCampo();
    if (g != nullptr)
        if (const TNomeGuardado* ids = idsGuardados(*g->marcas, TAG, true, fixo)) {
            // A name the text never holds as a start or an end tag reads as
            // an absent field, wherever the group stands.
            if (ids->abre < 0 && ids->fecha < 0)
                return valorAusente(Tipo, ids->Nome());
            const std::int32_t idsDoNome[2] = {ids->abre, ids->fecha};
            return campo(Tipo, ids->Nome(), QStringView(), idsDoNome, g);
        }
    char16_t caracteres[64];
    if (TAG.size() > 64)
        return rCampo(Tipo, QString(TAG));
    for (qsizetype k = 0; k < TAG.size(); ++k)
        caracteres[k] = static_cast<unsigned char>(TAG[k].toLatin1());
    return campo(Tipo, aparado(QStringView(caracteres, TAG.size())), QStringView(), nullptr, g);
}

TValorCampo TLeitor::campo(TpcnTipoCampo Tipo, QStringView T, QStringView parada, const std::int32_t* ids,
                           const TTrecho* trecho) {
    if (trecho == nullptr)
        return valorAusente(Tipo, T);
    const TTrecho& g = *trecho;
    const QStringView grupo = QStringView(g.marcas->Texto()).mid(g.inicio, g.fim - g.inicio);

    // first "<T>" and first "</T>" (any case), 0-based in the group, -1 when absent
    qsizetype abre = -1, fecha = -1;
    if (ids != nullptr || TMarcasDoTexto::NomeSimples(T)) {
        if (ids != nullptr)
            g.marcas->PrimeirasDosIds(ids[0], ids[1], g.inicio, g.fim, abre, fecha);
        else
            g.marcas->PrimeirasDoCampo(T, g.inicio, g.fim, abre, fecha);
        if (abre >= 0)
            abre -= g.inicio;
        if (fecha >= 0)
            fecha -= g.inicio;
    } else {
        localizarTag(grupo, maiusculasAscii(T.toString()), abre, fecha);
    }
    const qsizetype i = abre + 1; // 1-based, 0 when absent
    qsizetype s;
    if (!parada.isEmpty()) {
        qsizetype p;
        if (TMarcasDoTexto::NomeSimples(parada)) {
            p = g.marcas->Primeira(false, parada, u'>', g.inicio, g.fim, true);
            if (p >= 0)
                p -= g.inicio;
        } else {
            p = indexOfSemCaixa(grupo, QLatin1Char('<') + maiusculasAscii(parada.toString()) + QLatin1Char('>'));
        }
        s = p + 1;
        if (s == 0)
            s = i;
    } else {
        s = fecha + 1;
    }

    QStringView conteudo;
    if (s >= i) {
        qsizetype comeco = -1; // 0-based start of the content
        if (i > 0)
            comeco = abre + T.size() + 2;
        else if (s > 0)
            comeco = grupo.left(s).lastIndexOf(QLatin1Char('>')) + 1;
        if (comeco >= 0 && fecha >= comeco) {
            qsizetype a = comeco, b = fecha;
            while (a < b && grupo[a].unicode() <= 32)
                ++a;
            while (b > a && grupo[b - 1].unicode() <= 32)
                --b;
            conteudo = grupo.mid(a, b - a);
        }
    }
    // A text is decoded here once and never again; the other types see the
    // value with its entities decoded.
    // One look at the value finds both of what it may hold.
    const qsizetype marca = ProximoDe(conteudo.utf16(), 0, conteudo.size(), u'&', u'<');
    if (marca == conteudo.size())
        return Tipo == tcStr ? TValorCampo::Texto(conteudo.toString()) : converter(Tipo, T, conteudo);
    if (DecodificarValores && Tipo == tcStr)
        return TValorCampo::Texto(DecodificarValor(conteudo, true));
    if (DecodificarValores && (conteudo[marca] == u'&' || tem(conteudo.sliced(marca), u'&')))
        return converter(Tipo, T, DecodificarValor(conteudo, false));
    return converter(Tipo, T, conteudo);
}

QString TLeitor::rCampoCNPJCPF(const QString& TAGparada) {
    const QString cnpj = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).AsString();
    if (!Trim(cnpj).isEmpty())
        return cnpj;
    return rCampo(tcStr, QStringLiteral("CPF"), TAGparada).AsString();
}

QString TLeitor::rAtributo(const QString& Atributo, const QString& Tag) {
    const QString atributo = Trim(Atributo);
    const QString tag = Trim(Tag);
    if (atributo.isEmpty())
        return {};
    const QStringView grupo = grupoAtual();
    const bool comIgual = atributo.endsWith(QLatin1Char('='));
    const QString comIgualTexto = atributo + QLatin1Char('=');
    const QString comBranco = atributo + QLatin1Char(' ');
    auto posAtributo = [&](qsizetype de) {
        if (comIgual)
            return grupo.indexOf(atributo, de);
        const qsizetype p = grupo.indexOf(comIgualTexto, de);
        return p >= 0 ? p : grupo.indexOf(comBranco, de);
    };
    qsizetype p = posAtributo(0);
    if (!tag.isEmpty()) {
        const qsizetype t = grupo.indexOf(tag);
        if (t >= 0 && t > p)
            p = posAtributo(t);
    }
    if (p < 0)
        return {};
    const QStringView resto = aparado(grupo.mid(p + atributo.size()));
    // the first quotation mark or apostrophe
    qsizetype q = 0;
    while (q < resto.size() && resto[q] != QLatin1Char('"') && resto[q] != QLatin1Char('\''))
        ++q;
    if (q == resto.size())
        return {};
    const QChar cotacao = resto.at(q);
    qsizetype comeco = q + 1;
    while (comeco < resto.size() && resto.at(comeco).unicode() <= 32)
        ++comeco;
    const qsizetype termino = resto.indexOf(cotacao, comeco);
    if (termino <= comeco)
        return {};
    const QStringView valor = resto.mid(comeco, termino - comeco);
    if (DecodificarValores && (tem(valor, u'&') || tem(valor, u'<')))
        return DecodificarValor(valor, true);
    return ReverterFiltroTextoXML(valor.toString());
}

int TLeitor::PosLast(const QString& SubStr, const QString& S) {
    if (SubStr.isEmpty())
        return 0;
    return static_cast<int>(S.lastIndexOf(SubStr) + 1);
}

void TLeitor::GroupStore() {
    m_pilha.append(grupoNoTrecho() ? grupoAtual().toString() : Grupo);
}

void TLeitor::GroupRestore(bool ARemoveLast) {
    m_grupoNoTrecho = false;
    if (m_pilha.isEmpty()) {
        Grupo = Arquivo;
        return;
    }
    Grupo = m_pilha.last();
    if (ARemoveLast)
        m_pilha.removeLast();
}

const QString& TLeitor::Nivel(int n) const {
    if (n < 0 || n >= kNiveis)
        erroIndiceNivel(n);
    const std::size_t k = static_cast<std::size_t>(n);
    if (m_nivelPorCortar[k]) {
        const TTrecho& t = m_trechos[k];
        m_niveis[k] = t.marcas ? t.marcas->Texto().mid(t.inicio, t.fim - t.inicio) : QString();
        m_nivelPorCortar[k] = false;
    }
    return m_niveis[k];
}

} // namespace nfe
