#pragma once

// The company register (sped_empresa): a store's company and accountant
// data and its SPED settings, loaded, checked, saved, deleted and searched.

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace registers {

// How the save writes a column.
enum class TGravacaoEmpresa {
    Aparado,      // the text trimmed
    ComoDigitado, // the text as typed
    Indice,       // a radio group's item index, -1 for none
    Inteiro,      // the trimmed text as an integer, empty for no value
};

struct TColunaEmpresa {
    const char* coluna;
    TGravacaoEmpresa gravacao;
    // A company or accountant column the data module writes from the back
    // office's store at every store selection: the window shows it and never
    // writes it.
    bool retaguarda = false;
};

// The company's kinds of taxation in the order of their TRIBUTACAO index
// (the items of "Tipo de Tributação"), and the name of one index (empty for
// an index that names none).
const QStringList& TiposTributacao();
QString NomeTributacao(int tributacao);

// The columns the window shows, each as "Salvar" would write it; "Salvar"
// writes only the program's own settings among them (those not
// `retaguarda`). The others (CODLOJA, LOJAQUORIX, EMAIL, CNAE,
// ALIQUOTAINTERNA, REGIMETRIBUTARIOESPECIAL and TIPO_COMPETENCIA_EFD_CONTRIB)
// are never written here.
const std::vector<TColunaEmpresa>& ColunasEmpresa();
// The `retaguarda` columns' names, in ColunasEmpresa's order.
const QStringList& ColunasDaRetaguarda();
bool EhColunaDaRetaguarda(const QString& coluna);

// What the window holds: "Cód." and "Loja Quorix", the texts of the written
// text columns and the item indexes of the four groups, by column name.
struct TEmpresa {
    QString CODLOJA;
    QString LOJAQUORIX;
    QHash<QString, QString> textos;
    QHash<QString, int> indices;
    // The columns an update of the "Cód." row leaves as stored, NULL
    // included: those whose control the user did not change.
    QSet<QString> inalteradas;

    QString texto(const char* coluna) const { return textos.value(QLatin1String(coluna)); }
    int indice(const char* coluna) const { return indices.value(QLatin1String(coluna), -1); }
};

// The written columns whose text or item index is the same in both.
QSet<QString> ColunasIguais(const TEmpresa& a, const TEmpresa& b);

enum class TResultadoEmpresa {
    Alterada,      // the "Cód." row was updated
    Gravada,       // a new row was appended
    NaoEncontrada, // "Cód." names no row: nothing written
    CodigoEmUso,   // append with a code another row holds: nothing written
};

class TCadastroEmpresa {
public:
    explicit TCadastroEmpresa(QSqlDatabase db) : m_db(std::move(db)) {}

    // The row whose LojaQuorix is `lojaQuorix`, or nothing.
    std::optional<TEmpresa> Carrega(const QString& lojaQuorix) const;
    // A row of a query over sped_empresa as the window shows it.
    static TEmpresa DoRegistro(const QSqlRecord& r);

    // The first failed check's message, or an empty text: the store's code
    // and the taxation regime (the back-office columns are not the window's
    // to check).
    static QString Valida(const TEmpresa& e);
    // Updates the program's own settings of the "Cód." row (all but its
    // unchanged columns), or appends one with them when "Cód." is empty
    // (the next store selection fills in its back-office columns): its
    // LOJAQUORIX is the typed code with zeros to three digits and its
    // CODLOJA that number. `codLoja` receives the row's key.
    TResultadoEmpresa Grava(const TEmpresa& e, int* codLoja = nullptr) const;
    // Deletes the row with that key; returns the rows deleted.
    int Exclui(const QString& codLoja) const;

    // The search of TF_consultarempresa: a prefix of the company name, the
    // trade name or the store number.
    QSqlQuery Busca(const QString& texto) const;

    static QString LojaQuorixDoCodigo(const QString& codigo); // "1" -> "001"

private:
    QSqlDatabase m_db;
};

} // namespace registers
