#pragma once

#include "generation/contrib/empresa.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace app {

class TDM;
struct TDadosLoja;

// The active stores of the back office, each item its code, " - " and its name,
// in the order the database gives them. Runs on the data module's Qry1.
QStringList ListaLojas(TDM& dm);

// "atual" of section "Loja" of "lojaatual.txt" in the program's folder
// (empty when missing).
QString LojaFixada();

// The store code of a list item: the code before " - ". Its three-character
// form is the number zero-padded to three digits, so item "0012 - X" is
// store 12 ("012"); an item without a numeric code keeps its first three
// characters. Throws EConvertError when the code is not a whole number.
int CodigoDaLoja(const QString& item);
QString LojaQuorixDoItem(const QString& item); // never throws

// The index of the first item whose three-character code equals `fixada`
// exactly, or -1.
int IndiceDaLojaFixada(const QStringList& itens, const QString& fixada);

// The store a change of the store combo box takes: the item pinned by
// `fixada` when the list holds one (its text replaces `textoAtual`),
// otherwise `textoAtual`; then its number and three-character code. When
// that fails the code of the unchanged `textoAtual` is taken; when that
// fails too the EConvertError goes to the caller.
struct TEscolhaLoja {
    QString texto; // the combo box's text after the change
    int COD_LOJA = 0;
    QString LOJAQUORIX;
};
TEscolhaLoja EscolheLoja(const QStringList& itens, const QString& textoAtual, const QString& fixada);

// Makes the chosen store the data module's Current store and loads its data.
void AplicaLoja(TDM& dm, const TEscolhaLoja& escolha);

// The EFD-Contribuições fields of a store: the Current store's (LojaPisCofinsAtual)
// or those TDM::LeDadosLoja read of store `codLoja`.
pis_cofins::TLojaGeracaoPisCofins LojaPisCofins(int codLoja, const TDadosLoja& dados);
pis_cofins::TLojaGeracaoPisCofins LojaPisCofinsAtual(TDM& dm);
// Every active store of the back office with a numeric code, as the
// EFD-Contribuições file reads it: the Current store's loaded fields, the
// others' read from the back office and sped_empresa (nothing written).
// Runs on the data module's connection.
std::vector<pis_cofins::TLojaGeracaoPisCofins> LojasAtivasPisCofins(TDM& dm);

} // namespace app
