// The NF-e events of a loaded text, read from its markup by an XML parse, and
// whether each cancels the NF-e of its key.

#include "nfe/eventos.h"

#include "platform/strings.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <utility>

namespace nfe {

namespace {

// An entity the text uses without declaring it (a "&nbsp;", say) reads as a
// blank, as the NF-e reader takes such texts.
class TEntidadeEmBranco : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString&) override { return QStringLiteral(" "); }
};

bool ehControle(QChar c) {
    return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

// The text inside one root element, each control character XML refuses a
// blank (the texts of an NF-e may hold them).
QString comRaiz(const QString& texto) {
    QString corpo = QStringLiteral("<quorix>") + texto + QStringLiteral("</quorix>");
    for (QChar& c : corpo)
        if (ehControle(c))
            c = u' ';
    return corpo;
}

// An event being read: its root element and the fields met so far.
struct TEventoEmLeitura {
    bool proc = false; // procEventoNFe: the event and its answer; else a retEvento alone
    TEventoNFe evento;
    QString chResposta, tpResposta; // the answer's own, for an event that lacks them

    // The field at `caminho` (the names below the root) gets `valor`.
    void campo(const QString& caminho, const QString& valor) {
        if (proc) {
            if (caminho == u"evento/infEvento/chNFe")
                evento.chNFe = valor;
            else if (caminho == u"evento/infEvento/tpEvento")
                evento.tpEvento = valor;
            else if (caminho == u"evento/infEvento/CNPJ")
                autor(platform::CNPJAlfanumerico(valor)); // empty, when the element is, but present
            else if (caminho == u"evento/infEvento/CPF")
                autor(platform::OnlyNumber(valor));
            else if (caminho == u"retEvento/infEvento/cStat")
                evento.cStat = valor.toInt();
            else if (caminho == u"retEvento/infEvento/chNFe")
                chResposta = valor;
            else if (caminho == u"retEvento/infEvento/tpEvento")
                tpResposta = valor;
        } else if (caminho == u"infEvento/chNFe") {
            evento.chNFe = valor;
        } else if (caminho == u"infEvento/tpEvento") {
            evento.tpEvento = valor;
        } else if (caminho == u"infEvento/cStat") {
            evento.cStat = valor.toInt();
        }
    }

    // One more author element: the first is the author, any other is kept
    // beside it.
    void autor(const QString& digitos) {
        if (evento.Autor)
            evento.OutrosAutores << digitos;
        else
            evento.Autor = digitos;
    }

    TEventoNFe fim() const {
        TEventoNFe e = evento;
        if (e.chNFe.isEmpty())
            e.chNFe = chResposta;
        if (e.tpEvento.isEmpty())
            e.tpEvento = tpResposta;
        return e;
    }
};

// The other fiscal document whose namespace `uri` is, with its article, as
// the log names it; empty for any other namespace.
QString documentoDoNamespace(QStringView uri) {
    if (uri == u"http://www.portalfiscal.inf.br/cte")
        return QStringLiteral("um CT-e");
    if (uri == u"http://www.portalfiscal.inf.br/mdfe")
        return QStringLiteral("um MDF-e");
    if (uri == u"http://www.abrasf.org.br/nfse.xsd" || uri == u"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd" ||
        uri == u"http://www.sped.fazenda.gov.br/nfse")
        return QStringLiteral("uma NFS-e");
    return {};
}

// The namespaces in force at each open element, from the declarations the
// text makes (the parse leaves them as attributes), and the outermost open
// element of another fiscal document's namespace.
class TNamespaces {
public:
    void abre(const QXmlStreamReader& xml) {
        m_abertos << m_declarados.size();
        for (const QXmlStreamAttribute& a : xml.attributes()) {
            const QStringView nome = a.qualifiedName();
            if (nome == u"xmlns")
                m_declarados.append({QString(), a.value().toString()});
            else if (nome.startsWith(u"xmlns:"))
                m_declarados.append({nome.mid(6).toString(), a.value().toString()});
        }
        if (!m_outro.isEmpty())
            return;
        const QString tipo = documentoDoNamespace(uri(xml.prefix()));
        if (!tipo.isEmpty()) {
            m_outro = tipo + QStringLiteral(" (<") + xml.qualifiedName().toString() + QStringLiteral(">)");
            m_outroEm = m_abertos.size();
        }
    }

    void fecha() {
        if (m_abertos.isEmpty())
            return;
        if (m_abertos.size() == m_outroEm)
            m_outro.clear();
        m_declarados.resize(m_abertos.takeLast());
    }

    const QString& outro() const { return m_outro; }

private:
    QStringView uri(QStringView prefixo) const {
        for (qsizetype i = m_declarados.size() - 1; i >= 0; --i)
            if (m_declarados[i].first == prefixo)
                return m_declarados[i].second;
        return {};
    }

    QList<std::pair<QString, QString>> m_declarados; // prefix (empty: the default) and namespace, in order
    QList<qsizetype> m_abertos;                      // m_declarados' size at each open element
    QString m_outro;
    qsizetype m_outroEm = 0; // the depth of that element
};

// The type of an event as a person knows it.
QString nomeDoTipo(const QString& tpEvento) {
    static const struct {
        const char* codigo;
        const char* nome;
    } kTipos[] = {
        {"110110", "carta de correção"},        {"110140", "EPEC"},
        {"110150", "ator interessado na NF-e"}, {"210200", "confirmação da operação"},
        {"210210", "ciência da operação"},      {"210220", "desconhecimento da operação"},
        {"210240", "operação não realizada"},
    };
    if (tpEvento.isEmpty())
        return QStringLiteral("sem tipo (tpEvento)");
    for (const auto& t : kTipos)
        if (tpEvento == QLatin1String(t.codigo))
            return tpEvento + QStringLiteral(" (") + QString::fromUtf8(t.nome) + QLatin1Char(')');
    return tpEvento;
}

} // namespace

QList<TEventoNFe> EventosDoTexto(const QString& texto) {
    QList<TEventoNFe> eventos;
    // A retEnvEvento carries its answers as retEvento elements.
    if (!texto.contains(QLatin1String("procEventoNFe")) && !texto.contains(QLatin1String("retEvento")))
        return eventos;
    QXmlStreamReader xml(comRaiz(texto));
    xml.setNamespaceProcessing(false); // names compared without their prefix
    TEntidadeEmBranco entidades;
    xml.setEntityResolver(&entidades);

    int emNFe = 0;    // open elements from an NFe element down
    QStringList fora; // the open elements outside an event and an NFe, the added root first
    bool lendo = false;
    TEventoEmLeitura atual;
    QStringList caminho; // the open elements below the event's root
    QString valor;       // the character data since the last tag
    TNamespaces namespaces;
    while (!xml.atEnd() && !xml.hasError()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView nome = xml.name();
            valor.clear();
            namespaces.abre(xml);
            if (emNFe > 0 || nome == u"NFe") {
                ++emNFe;
            } else if (lendo) {
                caminho << nome.toString();
            } else if (nome == u"procEventoNFe" || nome == u"retEvento") {
                lendo = true;
                atual = TEventoEmLeitura();
                atual.proc = nome == u"procEventoNFe";
                atual.evento.NaRaiz = fora.size() == 1 || (fora.size() == 2 && fora.last() == u"retEnvEvento");
                atual.evento.OutroDocumento = namespaces.outro();
                caminho.clear();
            } else {
                fora << nome.toString();
            }
            break;
        }
        case QXmlStreamReader::Characters:
            valor += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            namespaces.fecha();
            if (emNFe > 0) {
                --emNFe;
            } else if (lendo && !caminho.isEmpty()) {
                atual.campo(caminho.join(QLatin1Char('/')), valor.trimmed());
                caminho.removeLast();
            } else if (lendo) {
                lendo = false;
                if (const TEventoNFe e = atual.fim(); !e.chNFe.isEmpty())
                    eventos << e;
            } else if (!fora.isEmpty()) {
                fora.removeLast();
            }
            valor.clear();
            break;
        default:
            break;
        }
    }
    return eventos;
}

QString EmitenteDaChave(const QString& chave) {
    return chave.mid(6, 14);
}

QString MotivoSemCancelamento(const TEventoNFe& e) {
    if (!e.OutroDocumento.isEmpty())
        return QStringLiteral("o evento está dentro de outro documento fiscal, %1: não vale para nenhuma NF-e")
            .arg(e.OutroDocumento);
    if (e.tpEvento != QLatin1String("110111") && e.tpEvento != QLatin1String("110112"))
        return QStringLiteral("o evento %1 não é um cancelamento").arg(nomeDoTipo(e.tpEvento));
    if (e.cStat == 0)
        return QStringLiteral("o cancelamento não traz o registro da SEFAZ (sem cStat)");
    if (e.cStat != 135 && e.cStat != 155)
        return QStringLiteral("a SEFAZ não registrou o cancelamento (cStat %1)").arg(e.cStat);
    QStringList autores = e.OutrosAutores;
    if (e.Autor)
        autores.prepend(*e.Autor);
    if (autores.size() > 1) {
        for (QString& a : autores)
            if (a.isEmpty())
                a = QStringLiteral("vazio");
        const QString quantos = autores.size() == 2 ? QStringLiteral("dois") : QString::number(autores.size());
        const QString ultimo = autores.takeLast();
        return QStringLiteral("o cancelamento traz %1 autores (CNPJ/CPF %2 e %3): não se sabe quem o fez")
            .arg(quantos, autores.join(QStringLiteral(", ")), ultimo);
    }
    if (autores.isEmpty())
        return {};
    const QString& autor = autores.first();
    if (autor.isEmpty())
        return QStringLiteral("o autor do cancelamento (CNPJ/CPF) está vazio: não é o emitente da NF-e (%1)")
            .arg(EmitenteDaChave(e.chNFe));
    if (autor.rightJustified(14, QLatin1Char('0')) != EmitenteDaChave(e.chNFe))
        return QStringLiteral("o autor do cancelamento (%1) não é o emitente da NF-e (%2)")
            .arg(autor, EmitenteDaChave(e.chNFe));
    return {};
}

} // namespace nfe
