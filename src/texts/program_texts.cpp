#include "texts/program_texts.h"

#include <algorithm>
#include <array>

namespace tolmarin::texts {

namespace {

// One row per text, the languages in the order of the language table:
// English, Italian, French, German, Dutch, Spanish, Portuguese, in UTF-8. A
// line break in a message is a single carriage return.
struct Row {
  Text text;
  std::array<const char*, kProgramTextLanguages> words;
};

constexpr Row kRows[] = {
    {Text::kReasonFileNotFound,
     {"the file does not exist", "il file non esiste", "le fichier n'existe pas",
      "Datei nicht vorhanden", "het bestand bestaat niet", "el archivo no existe",
      "o arquivo não existe"}},
    {Text::kReasonFolderNotFound,
     {"the folder does not exist", "la cartella non esiste", "le dossier n'existe pas",
      "Ordner nicht vorhanden", "de map bestaat niet", "la carpeta no existe",
      "a pasta não existe"}},
    {Text::kReasonAccessDenied,
     {"access is denied (it may be read-only)", "accesso negato (potrebbe essere di sola lettura)",
      "accès refusé (il est peut-être en lecture seule)",
      "Zugriff verweigert (eventuell schreibgeschützt)",
      "toegang geweigerd (mogelijk is het alleen-lezen)",
      "acceso denegado (puede que sea de solo lectura)",
      "acesso negado (pode ser somente leitura)"}},
    {Text::kReasonInUse,
     {"the file is in use by another program", "il file è usato da un altro programma",
      "le fichier est utilisé par un autre programme",
      "Datei wird von einem anderen Programm verwendet",
      "het bestand wordt door een ander programma gebruikt", "otro programa está usando el archivo",
      "o arquivo está sendo usado por outro programa"}},
    {Text::kReasonNotReady,
     {"the drive is not ready", "l'unità non è pronta", "le lecteur n'est pas prêt",
      "Laufwerk nicht bereit", "het station is niet gereed", "la unidad no está lista",
      "a unidade não está pronta"}},
    {Text::kReasonEndOfFile,
     {"the file ended sooner than expected", "il file termina prima del previsto",
      "le fichier se termine plus tôt que prévu", "unerwartetes Dateiende",
      "het bestand eindigt eerder dan verwacht", "el archivo termina antes de lo esperado",
      "o arquivo termina antes do esperado"}},
    {Text::kReasonDiskFull,
     {"the disk is full", "il disco è pieno", "le disque est plein", "Datenträger voll",
      "de schijf is vol", "el disco está lleno", "o disco está cheio"}},
    {Text::kReasonBadName,
     {"the name is not valid", "il nome non è valido", "le nom n'est pas valide", "ungültiger Name",
      "de naam is ongeldig", "el nombre no es válido", "o nome não é válido"}},
    {Text::kReasonInTheWay,
     {"a file of that name is in the way", "esiste già un file con questo nome",
      "un fichier de ce nom existe déjà", "Name bereits von einer Datei belegt",
      "er bestaat al een bestand met die naam", "ya existe un archivo con ese nombre",
      "já existe um arquivo com esse nome"}},
    {Text::kReasonFolderNotEmpty,
     {"it still holds hidden files or other folders",
      "contiene ancora file nascosti o altre cartelle",
      "il contient encore des fichiers cachés ou d'autres dossiers",
      "noch versteckte Dateien oder weitere Ordner vorhanden",
      "er staan nog verborgen bestanden of andere mappen in",
      "todavía contiene archivos ocultos u otras carpetas",
      "ainda contém arquivos ocultos ou outras pastas"}},
    {Text::kReasonNotAProgram,
     {"it is not a program that can be started", "non è un programma avviabile",
      "ce n'est pas un programme exécutable", "kein startbares Programm",
      "dit is geen uitvoerbaar programma", "no es un programa ejecutable",
      "não é um programa executável"}},
    {Text::kReasonSystemError,
     {"Windows error %1", "errore di Windows %1", "erreur Windows %1", "Windows-Fehler %1",
      "Windows-fout %1", "error de Windows %1", "erro do Windows %1"}},

    {Text::kCannotGoOn,
     {"%1\r\rThe program cannot go on and ends now.",
      "%1\r\rIl programma non può continuare e verrà chiuso.",
      "%1\r\rLe programme ne peut pas continuer et va se fermer.",
      "%1\r\rDas Programm kann nicht fortfahren und wird jetzt beendet.",
      "%1\r\rHet programma kan niet verder en wordt nu afgesloten.",
      "%1\r\rEl programa no puede continuar y se cerrará ahora.",
      "%1\r\rO programa não pode continuar e será encerrado agora."}},
    {Text::kFileNotUsable,
     {"The file %1 could not be read: %2.", "Impossibile leggere il file %1: %2.",
      "Impossible de lire le fichier %1 : %2.", "Die Datei %1 konnte nicht gelesen werden: %2.",
      "Het bestand %1 kon niet worden gelezen: %2.", "No se pudo leer el archivo %1: %2.",
      "Não foi possível ler o arquivo %1: %2."}},
    {Text::kOutOfMemory,
     {"There is not enough memory.", "Memoria insufficiente.", "Mémoire insuffisante.",
      "Nicht genügend Arbeitsspeicher.", "Onvoldoende geheugen.", "No hay memoria suficiente.",
      "Memória insuficiente."}},
    {Text::kUnexpectedFailure,
     {"Something went wrong that the program did not expect (%1).",
      "Si è verificato un errore imprevisto (%1).", "Une erreur inattendue s'est produite (%1).",
      "Ein unerwarteter Fehler ist aufgetreten (%1).",
      "Er is een onverwachte fout opgetreden (%1).", "Se ha producido un error inesperado (%1).",
      "Ocorreu um erro inesperado (%1)."}},

    {Text::kStepCopy,
     {"copying %1 to %2", "copia di %1 in %2", "copie de %1 vers %2", "Kopieren von %1 nach %2",
      "kopiëren van %1 naar %2", "copia de %1 en %2", "cópia de %1 para %2"}},
    {Text::kStepClearAttributes,
     {"clearing the attributes of %1", "rimozione degli attributi di %1",
      "suppression des attributs de %1", "Zurücksetzen der Attribute von %1",
      "wissen van de kenmerken van %1", "eliminación de los atributos de %1",
      "remoção dos atributos de %1"}},
    {Text::kStepCreateFolder,
     {"creating the folder %1", "creazione della cartella %1", "création du dossier %1",
      "Erstellen des Ordners %1", "maken van de map %1", "creación de la carpeta %1",
      "criação da pasta %1"}},
    {Text::kStepPatch,
     {"patching %1 from %2", "aggiornamento di %1 da %2", "mise à jour de %1 à partir de %2",
      "Aktualisieren von %1 aus %2", "bijwerken van %1 vanuit %2",
      "actualización de %1 a partir de %2", "atualização de %1 a partir de %2"}},
    {Text::kStepStopped, {"%1: %2", "%1: %2", "%1 : %2", "%1: %2", "%1: %2", "%1: %2", "%1: %2"}},

    {Text::kInstallIncomplete,
     {"The installation is incomplete: %1.\rThe files copied so far stay in place. The scenery "
      "was not added to the simulator's scenery list and the installation was not recorded; "
      "run the installation again once the cause is mended.",
      "L'installazione è incompleta: %1.\rI file copiati finora restano al loro posto. Lo "
      "scenario non è stato aggiunto all'elenco degli scenari del simulatore e l'installazione "
      "non è stata registrata; una volta risolto il problema, eseguire di nuovo l'installazione.",
      "L'installation est incomplète : %1.\rLes fichiers déjà copiés restent en place. La scène "
      "n'a pas été ajoutée à la liste des scènes du simulateur et l'installation n'a pas été "
      "enregistrée ; relancez l'installation une fois la cause corrigée.",
      "Die Installation ist unvollständig: %1.\rDie bisher kopierten Dateien bleiben erhalten. "
      "Die Szenerie wurde nicht in die Szenerieliste des Simulators eingetragen und die "
      "Installation wurde nicht vermerkt; führen Sie die Installation erneut aus, sobald die "
      "Ursache behoben ist.",
      "De installatie is onvolledig: %1.\rDe tot nu toe gekopieerde bestanden blijven staan. De "
      "scenery is niet aan de scenerylijst van de simulator toegevoegd en de installatie is niet "
      "vastgelegd; voer de installatie opnieuw uit zodra de oorzaak is verholpen.",
      "La instalación está incompleta: %1.\rLos archivos copiados hasta ahora se mantienen. El "
      "escenario no se ha añadido a la lista de escenarios del simulador y la instalación no se "
      "ha registrado; vuelva a ejecutar la instalación cuando haya resuelto la causa.",
      "A instalação está incompleta: %1.\rOs arquivos já copiados permanecem no lugar. O "
      "cenário não foi adicionado à lista de cenários do simulador e a instalação não foi "
      "registrada; execute a instalação novamente depois de resolver a causa."}},
    {Text::kListGone,
     {"the scenery list %1 is no longer there", "l'elenco degli scenari %1 non esiste più",
      "la liste des scènes %1 n'existe plus", "Die Szenerieliste %1 ist nicht mehr vorhanden",
      "de scenerylijst %1 bestaat niet meer", "la lista de escenarios %1 ya no existe",
      "a lista de cenários %1 não existe mais"}},
    {Text::kListNotTaken,
     {"the scenery list %1 could not take the scenery",
      "non è stato possibile aggiungere lo scenario all'elenco degli scenari %1",
      "la scène n'a pas pu être ajoutée à la liste des scènes %1",
      "Die Szenerie konnte nicht in die Szenerieliste %1 eingetragen werden",
      "de scenery kon niet aan de scenerylijst %1 worden toegevoegd",
      "no se pudo añadir el escenario a la lista de escenarios %1",
      "não foi possível adicionar o cenário à lista de cenários %1"}},
    {Text::kListNotWritten,
     {"the scenery list %1 could not be written",
      "non è stato possibile scrivere l'elenco degli scenari %1",
      "la liste des scènes %1 n'a pas pu être écrite",
      "Die Szenerieliste %1 konnte nicht geschrieben werden",
      "de scenerylijst %1 kon niet worden geschreven",
      "no se pudo escribir la lista de escenarios %1",
      "não foi possível gravar a lista de cenários %1"}},
    {Text::kRecordNotWritten,
     {"The installation could not be recorded: the value \"%1\" of HKEY_LOCAL_MACHINE\\%2 could "
      "not be written (writing there may need an administrator).\rThe scenery files are copied "
      "and the scenery is in the simulator's scenery list, but without the record the program "
      "does not know it is installed. Run the installation again with the rights to write "
      "there.",
      "Impossibile registrare l'installazione: non è stato possibile scrivere il valore \"%1\" di "
      "HKEY_LOCAL_MACHINE\\%2 (potrebbero servire i diritti di amministratore).\rI file dello "
      "scenario sono stati copiati e lo scenario è nell'elenco degli scenari del simulatore, ma "
      "senza la registrazione il programma non sa che è installato. Eseguire di nuovo "
      "l'installazione con i diritti di scrittura su quella chiave.",
      "L'installation n'a pas pu être enregistrée : la valeur \"%1\" de HKEY_LOCAL_MACHINE\\%2 "
      "n'a pas pu être écrite (il faut peut-être être administrateur).\rLes fichiers de la scène "
      "sont copiés et la scène figure dans la liste des scènes du simulateur, mais sans cet "
      "enregistrement le programme ne sait pas qu'elle est installée. Relancez l'installation "
      "avec les droits d'écriture sur cette clé.",
      "Die Installation konnte nicht vermerkt werden: Der Wert \"%1\" in HKEY_LOCAL_MACHINE\\%2 "
      "konnte nicht geschrieben werden (dazu sind eventuell Administratorrechte nötig).\rDie "
      "Szeneriedateien sind kopiert und die Szenerie steht in der Szenerieliste des Simulators, "
      "aber ohne diesen Eintrag weiß das Programm nicht, dass sie installiert ist. Führen Sie die "
      "Installation erneut mit Schreibrechten für diesen Schlüssel aus.",
      "De installatie kon niet worden vastgelegd: de waarde \"%1\" van HKEY_LOCAL_MACHINE\\%2 kon "
      "niet worden geschreven (daarvoor zijn mogelijk beheerdersrechten nodig).\rDe "
      "scenerybestanden zijn gekopieerd en de scenery staat in de scenerylijst van de simulator, "
      "maar zonder deze vastlegging weet het programma niet dat de scenery is geïnstalleerd. "
      "Voer de installatie opnieuw uit met schrijfrechten voor deze sleutel.",
      "No se pudo registrar la instalación: no se pudo escribir el valor \"%1\" de "
      "HKEY_LOCAL_MACHINE\\%2 (puede que se necesiten permisos de administrador).\rLos archivos "
      "del escenario están copiados y el escenario figura en la lista de escenarios del "
      "simulador, pero sin este registro el programa no sabe que está instalado. Vuelva a "
      "ejecutar la instalación con permisos de escritura en esa clave.",
      "Não foi possível registrar a instalação: não foi possível gravar o valor \"%1\" de "
      "HKEY_LOCAL_MACHINE\\%2 (talvez sejam necessários direitos de administrador).\rOs arquivos "
      "do cenário foram copiados e o cenário está na lista de cenários do simulador, mas sem "
      "esse registro o programa não sabe que ele está instalado. Execute a instalação novamente "
      "com permissão de gravação nessa chave."}},

    {Text::kSeasonIncomplete,
     {"The change to %1 is incomplete: %2.\rSome textures may already be those of the new "
      "season; the season stored for the next start was not changed. Choose the season again "
      "to complete the change.",
      "Il passaggio alla stagione %1 è incompleto: %2.\rAlcune texture potrebbero essere già "
      "quelle della nuova stagione; la stagione memorizzata per il prossimo avvio non è stata "
      "modificata. Scegliere di nuovo la stagione per completare il passaggio.",
      "Le passage à la saison %1 est incomplet : %2.\rCertaines textures sont peut-être déjà "
      "celles de la nouvelle saison ; la saison enregistrée pour le prochain démarrage n'a pas "
      "été modifiée. Choisissez à nouveau la saison pour terminer le passage.",
      "Der Wechsel zur Jahreszeit %1 ist unvollständig: %2.\rEinige Texturen gehören eventuell "
      "schon zur neuen Jahreszeit; die für den nächsten Start gespeicherte Jahreszeit wurde "
      "nicht geändert. Wählen Sie die Jahreszeit erneut, um den Wechsel abzuschließen.",
      "De overstap naar seizoen %1 is onvolledig: %2.\rSommige texturen horen mogelijk al bij "
      "het nieuwe seizoen; het seizoen dat voor de volgende start is opgeslagen, is niet "
      "gewijzigd. Kies het seizoen opnieuw om de overstap te voltooien.",
      "El cambio a la estación %1 está incompleto: %2.\rPuede que algunas texturas ya sean de la "
      "nueva estación; la estación guardada para el próximo inicio no se ha cambiado. Vuelva a "
      "elegir la estación para completar el cambio.",
      "A mudança para a estação %1 está incompleta: %2.\rAlgumas texturas talvez já sejam da "
      "nova estação; a estação salva para a próxima inicialização não foi alterada. Escolha a "
      "estação novamente para concluir a mudança."}},
    {Text::kSeasonNotStored,
     {"The textures of %1 are installed, but the season could not be stored in the registry "
      "(value \"Season\" of HKEY_LOCAL_MACHINE\\%2).\rThe next start will show the season "
      "stored before.",
      "Le texture della stagione %1 sono installate, ma non è stato possibile memorizzare la "
      "stagione nel registro di sistema (valore \"Season\" di HKEY_LOCAL_MACHINE\\%2).\rAl "
      "prossimo avvio verrà mostrata la stagione memorizzata in precedenza.",
      "Les textures de la saison %1 sont installées, mais la saison n'a pas pu être enregistrée "
      "dans le Registre (valeur \"Season\" de HKEY_LOCAL_MACHINE\\%2).\rAu prochain démarrage, "
      "la saison enregistrée auparavant sera affichée.",
      "Die Texturen der Jahreszeit %1 sind installiert, aber die Jahreszeit konnte nicht in der "
      "Registrierung gespeichert werden (Wert \"Season\" in HKEY_LOCAL_MACHINE\\%2).\rBeim "
      "nächsten Start wird die zuvor gespeicherte Jahreszeit angezeigt.",
      "De texturen van seizoen %1 zijn geïnstalleerd, maar het seizoen kon niet in het register "
      "worden opgeslagen (waarde \"Season\" van HKEY_LOCAL_MACHINE\\%2).\rBij de volgende start "
      "wordt het eerder opgeslagen seizoen getoond.",
      "Las texturas de la estación %1 están instaladas, pero no se pudo guardar la estación en el "
      "Registro (valor \"Season\" de HKEY_LOCAL_MACHINE\\%2).\rEn el próximo inicio se mostrará "
      "la estación guardada anteriormente.",
      "As texturas da estação %1 foram instaladas, mas não foi possível salvar a estação no "
      "Registro (valor \"Season\" de HKEY_LOCAL_MACHINE\\%2).\rNa próxima inicialização será "
      "mostrada a estação salva anteriormente."}},

    {Text::kSimulatorNotStarted,
     {"The simulator %1 could not be started: %2.", "Impossibile avviare il simulatore %1: %2.",
      "Impossible de lancer le simulateur %1 : %2.",
      "Der Simulator %1 konnte nicht gestartet werden: %2.",
      "De simulator %1 kon niet worden gestart: %2.", "No se pudo iniciar el simulador %1: %2.",
      "Não foi possível iniciar o simulador %1: %2."}},

    {Text::kListTitle,
     {"Scenery List", "Elenco scenari", "Liste des scènes", "Szenerieliste", "Scenerylijst",
      "Lista de escenarios", "Lista de cenários"}},
    {Text::kListCannotBeHandled,
     {"The scenery list %1 cannot be handled: %2.\rThe file was not changed.",
      "Impossibile elaborare l'elenco degli scenari %1: %2.\rIl file non è stato modificato.",
      "La liste des scènes %1 ne peut pas être traitée : %2.\rLe fichier n'a pas été modifié.",
      "Die Szenerieliste %1 kann nicht verarbeitet werden: %2.\rDie Datei wurde nicht geändert.",
      "De scenerylijst %1 kan niet worden verwerkt: %2.\rHet bestand is niet gewijzigd.",
      "No se puede procesar la lista de escenarios %1: %2.\rEl archivo no se ha modificado.",
      "Não é possível processar a lista de cenários %1: %2.\rO arquivo não foi alterado."}},
    {Text::kListNoRoom,
     {"it already holds %1 scenery areas, so there is no room for \"%2\"",
      "contiene già %1 aree di scenario, quindi non c'è posto per \"%2\"",
      "elle contient déjà %1 zones de scène, il n'y a donc plus de place pour \"%2\"",
      "Die Liste enthält bereits %1 Szeneriegebiete, daher ist kein Platz für \"%2\"",
      "de lijst bevat al %1 scenerygebieden, dus er is geen plaats voor \"%2\"",
      "ya contiene %1 áreas de escenario, así que no hay sitio para \"%2\"",
      "já contém %1 áreas de cenário, portanto não há espaço para \"%2\""}},

    {Text::kRemovalIncomplete,
     {"%1 could not be removed completely.", "Impossibile rimuovere completamente %1.",
      "%1 n'a pas pu être entièrement supprimé.", "%1 konnte nicht vollständig entfernt werden.",
      "%1 kon niet volledig worden verwijderd.", "No se pudo eliminar %1 por completo.",
      "Não foi possível remover %1 completamente."}},
    {Text::kRemovalEverythingElse,
     {"Everything else was removed. Please remove what is left by hand.",
      "Tutto il resto è stato rimosso. Rimuovere manualmente ciò che rimane.",
      "Tout le reste a été supprimé. Veuillez supprimer manuellement ce qui reste.",
      "Alles andere wurde entfernt. Bitte entfernen Sie den Rest von Hand.",
      "Al het andere is verwijderd. Verwijder de rest handmatig.",
      "Todo lo demás se ha eliminado. Elimine manualmente lo que queda.",
      "Todo o resto foi removido. Remova manualmente o que ficou."}},
    {Text::kRemovalMore,
     {"... and %1 more.", "... e altri %1.", "... et %1 autres.", "... und %1 weitere.",
      "... en nog %1.", "... y %1 más.", "... e mais %1."}},
    {Text::kFileNotDeleted,
     {"File %1 was not deleted: %2.", "Il file %1 non è stato eliminato: %2.",
      "Le fichier %1 n'a pas été supprimé : %2.", "Die Datei %1 wurde nicht gelöscht: %2.",
      "Het bestand %1 is niet verwijderd: %2.", "El archivo %1 no se ha eliminado: %2.",
      "O arquivo %1 não foi excluído: %2."}},
    {Text::kFilesNotLookedUp,
     {"Files %1 could not be looked up: %2.", "Impossibile cercare i file %1: %2.",
      "Impossible de rechercher les fichiers %1 : %2.",
      "Nach den Dateien %1 konnte nicht gesucht werden: %2.",
      "De bestanden %1 konden niet worden opgezocht: %2.",
      "No se pudieron buscar los archivos %1: %2.",
      "Não foi possível procurar os arquivos %1: %2."}},
    {Text::kFolderNotRemoved,
     {"Folder %1 was not removed: %2.", "La cartella %1 non è stata rimossa: %2.",
      "Le dossier %1 n'a pas été supprimé : %2.", "Der Ordner %1 wurde nicht entfernt: %2.",
      "De map %1 is niet verwijderd: %2.", "La carpeta %1 no se ha eliminado: %2.",
      "A pasta %1 não foi removida: %2."}},
    {Text::kFolderStillHoldsFiles,
     {"Folder %1 was not removed: it still holds files.",
      "La cartella %1 non è stata rimossa: contiene ancora dei file.",
      "Le dossier %1 n'a pas été supprimé : il contient encore des fichiers.",
      "Der Ordner %1 wurde nicht entfernt: Er enthält noch Dateien.",
      "De map %1 is niet verwijderd: er staan nog bestanden in.",
      "La carpeta %1 no se ha eliminado: todavía contiene archivos.",
      "A pasta %1 não foi removida: ainda contém arquivos."}},
    {Text::kSceneryFolderNotBelowRoot,
     {"The scenery folder \"%1\" is not a folder below a drive root, so nothing in it was "
      "deleted.",
      "La cartella dello scenario \"%1\" non si trova sotto la radice di un'unità, quindi non è "
      "stato eliminato nulla al suo interno.",
      "Le dossier de la scène \"%1\" n'est pas un dossier situé sous la racine d'un lecteur ; "
      "rien n'y a donc été supprimé.",
      "Der Szenerieordner \"%1\" liegt nicht unterhalb des Stammverzeichnisses eines Laufwerks, "
      "daher wurde darin nichts gelöscht.",
      "De scenerymap \"%1\" is geen map onder de hoofdmap van een station, dus er is niets in "
      "verwijderd.",
      "La carpeta del escenario \"%1\" no es una carpeta bajo la raíz de una unidad, así que no se "
      "ha eliminado nada de ella.",
      "A pasta do cenário \"%1\" não é uma pasta abaixo da raiz de uma unidade, por isso nada "
      "nela foi excluído."}},
    {Text::kSceneryFolderIsSimulators,
     {"The scenery folder \"%1\" is the simulator's folder or holds it, so nothing in it was "
      "deleted.",
      "La cartella dello scenario \"%1\" è la cartella del simulatore o la contiene, quindi non è "
      "stato eliminato nulla al suo interno.",
      "Le dossier de la scène \"%1\" est le dossier du simulateur ou le contient ; rien n'y a "
      "donc été supprimé.",
      "Der Szenerieordner \"%1\" ist der Ordner des Simulators oder enthält ihn, daher wurde "
      "darin nichts gelöscht.",
      "De scenerymap \"%1\" is de map van de simulator of bevat die, dus er is niets in "
      "verwijderd.",
      "La carpeta del escenario \"%1\" es la carpeta del simulador o la contiene, así que no se "
      "ha eliminado nada de ella.",
      "A pasta do cenário \"%1\" é a pasta do simulador ou a contém, por isso nada nela foi "
      "excluído."}},
    {Text::kSimulatorFolderUnknown,
     {"The simulator's folder is not known", "La cartella del simulatore è sconosciuta",
      "Le dossier du simulateur est inconnu", "Der Ordner des Simulators ist unbekannt",
      "De map van de simulator is onbekend", "No se conoce la carpeta del simulador",
      "A pasta do simulador é desconhecida"}},
    {Text::kSimulatorFolderNotFull,
     {"The simulator's folder \"%1\" is not a full path",
      "La cartella del simulatore \"%1\" non è un percorso completo",
      "Le dossier du simulateur \"%1\" n'est pas un chemin complet",
      "Der Ordner des Simulators \"%1\" ist kein vollständiger Pfad",
      "De map van de simulator \"%1\" is geen volledig pad",
      "La carpeta del simulador \"%1\" no es una ruta completa",
      "A pasta do simulador \"%1\" não é um caminho completo"}},
    {Text::kSimulatorFilesKept,
     {"%1, so nothing was deleted from its PILOTS, VIDEOS and ADV folders and its scenery list "
      "was not changed.",
      "%1, quindi non è stato eliminato nulla dalle cartelle PILOTS, VIDEOS e ADV del simulatore "
      "e l'elenco degli scenari non è stato modificato.",
      "%1 ; rien n'a donc été supprimé des dossiers PILOTS, VIDEOS et ADV du simulateur et sa "
      "liste des scènes n'a pas été modifiée.",
      "%1, daher wurde nichts aus den Ordnern PILOTS, VIDEOS und ADV des Simulators gelöscht und "
      "seine Szenerieliste nicht geändert.",
      "%1, dus er is niets verwijderd uit de mappen PILOTS, VIDEOS en ADV van de simulator en de "
      "scenerylijst is niet gewijzigd.",
      "%1, así que no se ha eliminado nada de las carpetas PILOTS, VIDEOS y ADV del simulador ni "
      "se ha modificado la lista de escenarios.",
      "%1, por isso nada foi excluído das pastas PILOTS, VIDEOS e ADV do simulador e a lista de "
      "cenários não foi alterada."}},
    {Text::kPackageFolderMissing,
     {"The package folder %1 was not found, so the files it put into the simulator's PILOTS, "
      "VIDEOS and ADV folders are not known and were left in place.",
      "La cartella del pacchetto %1 non è stata trovata, quindi i file che ha copiato nelle "
      "cartelle PILOTS, VIDEOS e ADV del simulatore non sono noti e sono stati lasciati al loro "
      "posto.",
      "Le dossier du paquet %1 est introuvable ; les fichiers qu'il a placés dans les dossiers "
      "PILOTS, VIDEOS et ADV du simulateur ne sont donc pas connus et ont été laissés en place.",
      "Der Paketordner %1 wurde nicht gefunden, daher sind die Dateien, die daraus in die Ordner "
      "PILOTS, VIDEOS und ADV des Simulators kopiert wurden, nicht bekannt und bleiben erhalten.",
      "De pakketmap %1 is niet gevonden, dus de bestanden die daaruit in de mappen PILOTS, VIDEOS "
      "en ADV van de simulator zijn gezet, zijn onbekend en zijn blijven staan.",
      "No se encontró la carpeta del paquete %1, así que no se sabe qué archivos puso en las "
      "carpetas PILOTS, VIDEOS y ADV del simulador y se han dejado donde estaban.",
      "A pasta do pacote %1 não foi encontrada, por isso os arquivos que ela colocou nas pastas "
      "PILOTS, VIDEOS e ADV do simulador não são conhecidos e foram mantidos."}},
    {Text::kPackageFolderUnreadable,
     {"The package folder %1 could not be read: %2. Nothing was changed.",
      "Impossibile leggere la cartella del pacchetto %1: %2. Non è stato modificato nulla.",
      "Le dossier du paquet %1 n'a pas pu être lu : %2. Rien n'a été modifié.",
      "Der Paketordner %1 konnte nicht gelesen werden: %2. Es wurde nichts geändert.",
      "De pakketmap %1 kon niet worden gelezen: %2. Er is niets gewijzigd.",
      "No se pudo leer la carpeta del paquete %1: %2. No se ha cambiado nada.",
      "Não foi possível ler a pasta do pacote %1: %2. Nada foi alterado."}},
    {Text::kRegistryKeyNotDeleted,
     {"The registry key HKEY_LOCAL_MACHINE\\%1 could not be deleted.",
      "Impossibile eliminare la chiave di registro HKEY_LOCAL_MACHINE\\%1.",
      "La clé de Registre HKEY_LOCAL_MACHINE\\%1 n'a pas pu être supprimée.",
      "Der Registrierungsschlüssel HKEY_LOCAL_MACHINE\\%1 konnte nicht gelöscht werden.",
      "De registersleutel HKEY_LOCAL_MACHINE\\%1 kon niet worden verwijderd.",
      "No se pudo eliminar la clave del Registro HKEY_LOCAL_MACHINE\\%1.",
      "Não foi possível excluir a chave do Registro HKEY_LOCAL_MACHINE\\%1."}},
    {Text::kListStillNames,
     {"The scenery list %1 still names \"%2\".",
      "L'elenco degli scenari %1 contiene ancora \"%2\".",
      "La liste des scènes %1 contient toujours \"%2\".",
      "Die Szenerieliste %1 enthält noch \"%2\".", "De scenerylijst %1 bevat nog \"%2\".",
      "La lista de escenarios %1 todavía contiene \"%2\".",
      "A lista de cenários %1 ainda contém \"%2\"."}},

    {Text::kReasonThroughLink,
     {"the path goes through a link to another place (a symbolic link, a junction or a mount "
      "point), which the program does not write or delete through",
      "il percorso passa per un collegamento a un'altra posizione (un collegamento simbolico, una "
      "giunzione o un punto di montaggio), attraverso il quale il programma non scrive né elimina",
      "le chemin passe par un lien vers un autre emplacement (un lien symbolique, une jonction ou "
      "un point de montage), à travers lequel le programme n'écrit et ne supprime rien",
      "Pfad führt über eine Verknüpfung an einen anderen Ort (symbolische Verknüpfung, "
      "Verzeichnisverbindung oder Bereitstellungspunkt), über die das Programm weder schreibt "
      "noch löscht",
      "het pad loopt via een koppeling naar een andere plaats (een symbolische koppeling, een "
      "verbindingspunt of een koppelpunt), en via koppelingen schrijft of verwijdert het "
      "programma niets",
      "la ruta pasa por un vínculo a otro lugar (un vínculo simbólico, una unión o un punto de "
      "montaje), a través del cual el programa no escribe ni elimina",
      "o caminho passa por um link para outro local (um link simbólico, uma junção ou um ponto de "
      "montagem), através do qual o programa não grava nem exclui"}},
    {Text::kStepBegin,
     {"starting the installation in %1", "avvio dell'installazione in %1",
      "démarrage de l'installation dans %1", "Starten der Installation in %1",
      "starten van de installatie in %1", "inicio de la instalación en %1",
      "início da instalação em %1"}},
    {Text::kStepLog,
     {"writing the installation log %1", "scrittura del log di installazione %1",
      "écriture du journal d'installation %1", "Schreiben des Installationsprotokolls %1",
      "schrijven van het installatielogboek %1", "escritura del registro de instalación %1",
      "gravação do log de instalação %1"}},
    {Text::kValueNotWritten,
     {"the registry value \"%1\" of HKEY_LOCAL_MACHINE\\%2 could not be written (writing there may "
      "need an administrator)",
      "non è stato possibile scrivere il valore di registro \"%1\" di HKEY_LOCAL_MACHINE\\%2 "
      "(potrebbero servire i diritti di amministratore)",
      "la valeur de Registre \"%1\" de HKEY_LOCAL_MACHINE\\%2 n'a pas pu être écrite (il faut "
      "peut-être être administrateur)",
      "Der Registrierungswert \"%1\" in HKEY_LOCAL_MACHINE\\%2 konnte nicht geschrieben werden "
      "(dazu sind eventuell Administratorrechte nötig)",
      "de registerwaarde \"%1\" van HKEY_LOCAL_MACHINE\\%2 kon niet worden geschreven (daarvoor "
      "zijn mogelijk beheerdersrechten nodig)",
      "no se pudo escribir el valor del Registro \"%1\" de HKEY_LOCAL_MACHINE\\%2 (puede que se "
      "necesiten permisos de administrador)",
      "não foi possível gravar o valor do Registro \"%1\" de HKEY_LOCAL_MACHINE\\%2 (talvez sejam "
      "necessários direitos de administrador)"}},
    {Text::kKeyNotWritten,
     {"the registry key HKEY_LOCAL_MACHINE\\%1 could not be written (writing there may need an "
      "administrator)",
      "non è stato possibile scrivere la chiave di registro HKEY_LOCAL_MACHINE\\%1 (potrebbero "
      "servire i diritti di amministratore)",
      "la clé de Registre HKEY_LOCAL_MACHINE\\%1 n'a pas pu être écrite (il faut peut-être être "
      "administrateur)",
      "Der Registrierungsschlüssel HKEY_LOCAL_MACHINE\\%1 konnte nicht geschrieben werden (dazu "
      "sind eventuell Administratorrechte nötig)",
      "de registersleutel HKEY_LOCAL_MACHINE\\%1 kon niet worden geschreven (daarvoor zijn "
      "mogelijk beheerdersrechten nodig)",
      "no se pudo escribir la clave del Registro HKEY_LOCAL_MACHINE\\%1 (puede que se necesiten "
      "permisos de administrador)",
      "não foi possível gravar a chave do Registro HKEY_LOCAL_MACHINE\\%1 (talvez sejam "
      "necessários direitos de administrador)"}},
    {Text::kLinkRefused,
     {"%1 is a link to another place (a symbolic link, a junction or a mount point). The program "
      "does not write or delete through links, so the installation was not started; nothing was "
      "changed.",
      "%1 è un collegamento a un'altra posizione (un collegamento simbolico, una giunzione o un "
      "punto di montaggio). Il programma non scrive né elimina attraverso i collegamenti, quindi "
      "l'installazione non è stata avviata; non è stato modificato nulla.",
      "%1 est un lien vers un autre emplacement (un lien symbolique, une jonction ou un point de "
      "montage). Le programme n'écrit et ne supprime rien à travers les liens ; l'installation "
      "n'a donc pas été lancée et rien n'a été modifié.",
      "%1 ist eine Verknüpfung an einen anderen Ort (symbolische Verknüpfung, "
      "Verzeichnisverbindung oder Bereitstellungspunkt). Das Programm schreibt und löscht nicht "
      "über Verknüpfungen, daher wurde die Installation nicht gestartet; es wurde nichts geändert.",
      "%1 is een koppeling naar een andere plaats (een symbolische koppeling, een verbindingspunt "
      "of een koppelpunt). Het programma schrijft of verwijdert niets via koppelingen, dus de "
      "installatie is niet gestart; er is niets gewijzigd.",
      "%1 es un vínculo a otro lugar (un vínculo simbólico, una unión o un punto de montaje). El "
      "programa no escribe ni elimina a través de vínculos, así que la instalación no se ha "
      "iniciado; no se ha cambiado nada.",
      "%1 é um link para outro local (um link simbólico, uma junção ou um ponto de montagem). O "
      "programa não grava nem exclui através de links, por isso a instalação não foi iniciada; "
      "nada foi alterado."}},
    {Text::kStopQuestion,
     {"Stop the installation? Everything it has changed so far will be put back as it was.",
      "Interrompere l'installazione? Tutto ciò che ha modificato finora verrà ripristinato "
      "com'era.",
      "Voulez-vous arrêter l'installation ? Toutes les modifications qu'elle a faites jusqu'ici "
      "seront annulées.",
      "Möchten Sie die Installation abbrechen? Alle bisherigen Änderungen der Installation werden "
      "rückgängig gemacht.",
      "Wilt u de installatie stoppen? Alles wat de installatie tot nu toe heeft gewijzigd, wordt "
      "teruggezet zoals het was.",
      "¿Desea detener la instalación? Todo lo que ha cambiado hasta ahora se restablecerá como "
      "estaba.",
      "Deseja interromper a instalação? Tudo o que ela alterou até agora será restaurado como "
      "estava."}},
    {Text::kStoppedByUser,
     {"you stopped it", "interruzione richiesta dall'utente", "vous avez demandé l'arrêt",
      "Von Ihnen abgebrochen", "door u gestopt", "se detuvo a petición suya",
      "você a interrompeu"}},
    {Text::kInstallUndone,
     {"The installation could not be completed: %1.\rEverything it had changed has been put back "
      "as it was.",
      "Impossibile completare l'installazione: %1.\rTutto ciò che aveva modificato è stato "
      "ripristinato com'era.",
      "L'installation n'a pas pu être terminée : %1.\rToutes ses modifications ont été annulées.",
      "Die Installation konnte nicht abgeschlossen werden: %1.\rAlle ihre Änderungen wurden "
      "rückgängig gemacht.",
      "De installatie kon niet worden voltooid: %1.\rAlles wat ze had gewijzigd, is teruggezet "
      "zoals het was.",
      "No se pudo completar la instalación: %1.\rTodo lo que había cambiado se ha restablecido "
      "como estaba.",
      "Não foi possível concluir a instalação: %1.\rTudo o que ela havia alterado foi restaurado "
      "como estava."}},
    {Text::kInstallStoppedUndone,
     {"The installation was stopped. Everything it had changed has been put back as it was.",
      "L'installazione è stata interrotta. Tutto ciò che aveva modificato è stato ripristinato "
      "com'era.",
      "L'installation a été arrêtée. Toutes ses modifications ont été annulées.",
      "Die Installation wurde abgebrochen. Alle ihre Änderungen wurden rückgängig gemacht.",
      "De installatie is gestopt. Alles wat ze had gewijzigd, is teruggezet zoals het was.",
      "La instalación se ha detenido. Todo lo que había cambiado se ha restablecido como estaba.",
      "A instalação foi interrompida. Tudo o que ela havia alterado foi restaurado como estava."}},
    {Text::kInstallNotUndone,
     {"The installation could not be completed: %1.\rNot everything it had changed could be put "
      "back:%2\rThe program will try again when it is next started.",
      "Impossibile completare l'installazione: %1.\rNon è stato possibile ripristinare tutto ciò "
      "che aveva modificato:%2\rIl programma riproverà al prossimo avvio.",
      "L'installation n'a pas pu être terminée : %1.\rCertaines de ses modifications n'ont pas pu "
      "être annulées :%2\rLe programme réessaiera à son prochain démarrage.",
      "Die Installation konnte nicht abgeschlossen werden: %1.\rNicht alle ihre Änderungen "
      "konnten rückgängig gemacht werden:%2\rDas Programm versucht es beim nächsten Start erneut.",
      "De installatie kon niet worden voltooid: %1.\rNiet alles wat ze had gewijzigd, kon worden "
      "teruggezet:%2\rHet programma probeert het opnieuw bij de volgende start.",
      "No se pudo completar la instalación: %1.\rNo se pudo restablecer todo lo que había "
      "cambiado:%2\rEl programa lo intentará de nuevo la próxima vez que se inicie.",
      "Não foi possível concluir a instalação: %1.\rNem tudo o que ela havia alterado pôde ser "
      "restaurado:%2\rO programa tentará novamente na próxima inicialização."}},
    {Text::kUndoNotDeleted,
     {"%1 could not be deleted: %2.", "Impossibile eliminare %1: %2.",
      "%1 n'a pas pu être supprimé : %2.", "%1 konnte nicht gelöscht werden: %2.",
      "%1 kon niet worden verwijderd: %2.", "No se pudo eliminar %1: %2.",
      "Não foi possível excluir %1: %2."}},
    {Text::kUndoNotPutBack,
     {"%1 could not be put back: %2. The file as it was is kept in %3.",
      "Impossibile ripristinare %1: %2. Il file com'era prima è conservato in %3.",
      "%1 n'a pas pu être rétabli : %2. Le fichier tel qu'il était est conservé dans %3.",
      "%1 konnte nicht wiederhergestellt werden: %2. Der vorherige Stand der Datei ist in %3 "
      "gespeichert.",
      "%1 kon niet worden teruggezet: %2. Het bestand zoals het was, is bewaard in %3.",
      "No se pudo restablecer %1: %2. El archivo tal como estaba se conserva en %3.",
      "Não foi possível restaurar %1: %2. O arquivo como estava está guardado em %3."}},
    {Text::kUndoValueNotPutBack,
     {"The registry value \"%1\" of HKEY_LOCAL_MACHINE\\%2 could not be put back.",
      "Impossibile ripristinare il valore di registro \"%1\" di HKEY_LOCAL_MACHINE\\%2.",
      "La valeur de Registre \"%1\" de HKEY_LOCAL_MACHINE\\%2 n'a pas pu être rétablie.",
      "Der Registrierungswert \"%1\" in HKEY_LOCAL_MACHINE\\%2 konnte nicht wiederhergestellt "
      "werden.",
      "De registerwaarde \"%1\" van HKEY_LOCAL_MACHINE\\%2 kon niet worden teruggezet.",
      "No se pudo restablecer el valor del Registro \"%1\" de HKEY_LOCAL_MACHINE\\%2.",
      "Não foi possível restaurar o valor do Registro \"%1\" de HKEY_LOCAL_MACHINE\\%2."}},
    {Text::kUndoFolderNotRemoved,
     {"The folder %1 could not be removed: %2.", "Impossibile rimuovere la cartella %1: %2.",
      "Le dossier %1 n'a pas pu être supprimé : %2.",
      "Der Ordner %1 konnte nicht entfernt werden: %2.",
      "De map %1 kon niet worden verwijderd: %2.", "No se pudo eliminar la carpeta %1: %2.",
      "Não foi possível remover a pasta %1: %2."}},
    {Text::kUndoNotOnDisk,
     {"The changes in the folder %1 could not be written to the disk: %2.",
      "Impossibile scrivere su disco le modifiche nella cartella %1: %2.",
      "Les modifications du dossier %1 n'ont pas pu être écrites sur le disque : %2.",
      "Die Änderungen im Ordner %1 konnten nicht auf den Datenträger geschrieben werden: %2.",
      "De wijzigingen in de map %1 konden niet naar de schijf worden geschreven: %2.",
      "No se pudieron escribir en el disco los cambios de la carpeta %1: %2.",
      "Não foi possível gravar no disco as alterações da pasta %1: %2."}},
    {Text::kUndoLogUnreadable,
     {"The installation log %1 cannot be read now: %2.",
      "Al momento non è possibile leggere il log di installazione %1: %2.",
      "Le journal d'installation %1 ne peut pas être lu pour le moment : %2.",
      "Das Installationsprotokoll %1 kann derzeit nicht gelesen werden: %2.",
      "Het installatielogboek %1 kan nu niet worden gelezen: %2.",
      "No se puede leer ahora el registro de instalación %1: %2.",
      "No momento não é possível ler o log de instalação %1: %2."}},
    {Text::kSeasonUndone,
     {"The change to %1 could not be completed: %2.\rThe textures of the season before are back in "
      "place.",
      "Impossibile completare il passaggio alla stagione %1: %2.\rLe texture della stagione "
      "precedente sono state ripristinate.",
      "Le passage à la saison %1 n'a pas pu être terminé : %2.\rLes textures de la saison "
      "précédente sont de nouveau en place.",
      "Der Wechsel zur Jahreszeit %1 konnte nicht abgeschlossen werden: %2.\rDie Texturen der "
      "vorherigen Jahreszeit wurden wiederhergestellt.",
      "De overstap naar seizoen %1 kon niet worden voltooid: %2.\rDe texturen van het vorige "
      "seizoen zijn teruggezet.",
      "No se pudo completar el cambio a la estación %1: %2.\rLas texturas de la estación anterior "
      "se han restablecido.",
      "Não foi possível concluir a mudança para a estação %1: %2.\rAs texturas da estação "
      "anterior foram restauradas."}},
    {Text::kSeasonNotUndone,
     {"The change to %1 could not be completed: %2.\rNot everything could be put back:%3\rThe "
      "program will try again when it is next started.",
      "Impossibile completare il passaggio alla stagione %1: %2.\rNon è stato possibile "
      "ripristinare tutto:%3\rIl programma riproverà al prossimo avvio.",
      "Le passage à la saison %1 n'a pas pu être terminé : %2.\rCertaines modifications n'ont pas "
      "pu être annulées :%3\rLe programme réessaiera à son prochain démarrage.",
      "Der Wechsel zur Jahreszeit %1 konnte nicht abgeschlossen werden: %2.\rNicht alles konnte "
      "wiederhergestellt werden:%3\rDas Programm versucht es beim nächsten Start erneut.",
      "De overstap naar seizoen %1 kon niet worden voltooid: %2.\rNiet alles kon worden "
      "teruggezet:%3\rHet programma probeert het opnieuw bij de volgende start.",
      "No se pudo completar el cambio a la estación %1: %2.\rNo se pudo restablecer todo:%3\rEl "
      "programa lo intentará de nuevo la próxima vez que se inicie.",
      "Não foi possível concluir a mudança para a estação %1: %2.\rNem tudo pôde ser "
      "restaurado:%3\rO programa tentará novamente na próxima inicialização."}},
    {Text::kRecoveredInstall,
     {"An installation of %1 was interrupted before it was complete. Everything it had changed has "
      "been put back as it was.",
      "Un'installazione di %1 è stata interrotta prima di essere completata. Tutto ciò che aveva "
      "modificato è stato ripristinato com'era.",
      "Une installation de %1 a été interrompue avant la fin. Toutes ses modifications ont été "
      "annulées.",
      "Eine Installation von %1 wurde vor ihrem Abschluss unterbrochen. Alle ihre Änderungen "
      "wurden rückgängig gemacht.",
      "Een installatie van %1 is onderbroken voordat ze voltooid was. Alles wat ze had gewijzigd, "
      "is teruggezet zoals het was.",
      "Una instalación de %1 se interrumpió antes de completarse. Todo lo que había cambiado se "
      "ha restablecido como estaba.",
      "Uma instalação de %1 foi interrompida antes de ser concluída. Tudo o que ela havia "
      "alterado foi restaurado como estava."}},
    {Text::kRecoveredSeason,
     {"A change of season was interrupted before it was complete. The textures of the season "
      "before are back in place.",
      "Un passaggio di stagione è stato interrotto prima di essere completato. Le texture della "
      "stagione precedente sono state ripristinate.",
      "Un changement de saison a été interrompu avant la fin. Les textures de la saison "
      "précédente sont de nouveau en place.",
      "Ein Wechsel der Jahreszeit wurde vor seinem Abschluss unterbrochen. Die Texturen der "
      "vorherigen Jahreszeit wurden wiederhergestellt.",
      "Een seizoenswissel is onderbroken voordat deze voltooid was. De texturen van het vorige "
      "seizoen zijn teruggezet.",
      "Un cambio de estación se interrumpió antes de completarse. Las texturas de la estación "
      "anterior se han restablecido.",
      "Uma mudança de estação foi interrompida antes de ser concluída. As texturas da estação "
      "anterior foram restauradas."}},
    {Text::kRecoveredFinished,
     {"An earlier change to %1 was interrupted at its very end. It is complete now.",
      "Un'operazione del programma su %1 è stata interrotta proprio alla fine. Ora è stata "
      "completata.",
      "Une opération du programme sur %1 a été interrompue juste avant la fin. Elle est "
      "maintenant terminée.",
      "Ein Vorgang des Programms an %1 wurde ganz am Ende unterbrochen. Er ist jetzt "
      "abgeschlossen.",
      "Een bewerking van het programma aan %1 is helemaal aan het eind onderbroken. Deze is nu "
      "voltooid.",
      "Una operación del programa sobre %1 se interrumpió justo al final. Ya se ha completado.",
      "Uma operação do programa em %1 foi interrompida bem no final. Agora ela está concluída."}},
    {Text::kRecoveredPartly,
     {"An earlier change to %1 was interrupted, and not everything it had changed could be put "
      "back yet:%2\rThe program will try again when it is next started.",
      "Un'operazione del programma su %1 è stata interrotta e non è stato ancora possibile "
      "ripristinare tutto ciò che aveva modificato:%2\rIl programma riproverà al prossimo avvio.",
      "Une opération du programme sur %1 a été interrompue et certaines de ses modifications "
      "n'ont pas encore pu être annulées :%2\rLe programme réessaiera à son prochain démarrage.",
      "Ein Vorgang des Programms an %1 wurde unterbrochen, und noch nicht alle seine Änderungen "
      "konnten rückgängig gemacht werden:%2\rDas Programm versucht es beim nächsten Start erneut.",
      "Een bewerking van het programma aan %1 is onderbroken en nog niet alles wat ze had "
      "gewijzigd, kon worden teruggezet:%2\rHet programma probeert het opnieuw bij de volgende "
      "start.",
      "Una operación del programa sobre %1 se interrumpió y todavía no se ha podido restablecer "
      "todo lo que había cambiado:%2\rEl programa lo intentará de nuevo la próxima vez que se "
      "inicie.",
      "Uma operação do programa em %1 foi interrompida e ainda não foi possível restaurar tudo o "
      "que ela havia alterado:%2\rO programa tentará novamente na próxima inicialização."}},

    {Text::kLinkLeft,
     {"%1 is a link to another place; nothing was deleted through it.",
      "%1 è un collegamento a un'altra posizione; non è stato eliminato nulla attraverso di esso.",
      "%1 est un lien vers un autre emplacement ; rien n'a été supprimé à travers lui.",
      "%1 ist eine Verknüpfung an einen anderen Ort; darüber wurde nichts gelöscht.",
      "%1 is een koppeling naar een andere plaats; er is via deze koppeling niets verwijderd.",
      "%1 es un vínculo a otro lugar; no se ha eliminado nada a través de él.",
      "%1 é um link para outro local; nada foi excluído através dele."}},
    {Text::kNotMadeByInstall,
     {"%1 was not made by the installation and was left in place.",
      "%1 non è stato creato dall'installazione ed è stato lasciato al suo posto.",
      "%1 n'a pas été créé par l'installation et a été laissé en place.",
      "%1 wurde nicht von der Installation angelegt und bleibt erhalten.",
      "%1 is niet door de installatie gemaakt en is blijven staan.",
      "%1 no lo creó la instalación y se ha dejado donde estaba.",
      "%1 não foi criado pela instalação e foi mantido."}},
    {Text::kPatchChanged,
     {"%1 was changed since the installation, so its own bytes were not put back; they are kept in "
      "%2.",
      "%1 è stato modificato dopo l'installazione, quindi il suo contenuto originale non è stato "
      "ripristinato; è conservato in %2.",
      "%1 a été modifié depuis l'installation, son contenu d'origine n'a donc pas été rétabli ; "
      "il est conservé dans %2.",
      "%1 wurde seit der Installation geändert, daher wurde der ursprüngliche Inhalt nicht "
      "wiederhergestellt; er ist in %2 gespeichert.",
      "%1 is sinds de installatie gewijzigd, dus de oorspronkelijke inhoud is niet teruggezet; "
      "die is bewaard in %2.",
      "%1 se ha modificado desde la instalación, así que su contenido original no se ha "
      "restablecido; se conserva en %2.",
      "%1 foi alterado desde a instalação, por isso seu conteúdo original não foi restaurado; ele "
      "está guardado em %2."}},
    {Text::kRecordKept,
     {"The installation record and the entry in the system's list of removable programs stay, so "
      "that the uninstall can be run again to finish once this is mended.",
      "La registrazione dell'installazione e la voce nell'elenco dei programmi rimovibili del "
      "sistema restano, in modo da poter eseguire di nuovo la disinstallazione e completarla una "
      "volta risolto il problema.",
      "L'enregistrement de l'installation et l'entrée dans la liste des programmes "
      "désinstallables du système sont conservés, afin que vous puissiez relancer la "
      "désinstallation pour la terminer une fois le problème corrigé.",
      "Der Installationsvermerk und der Eintrag in der Liste der entfernbaren Programme des "
      "Systems bleiben erhalten, damit Sie die Deinstallation erneut ausführen und abschließen "
      "können, sobald dies behoben ist.",
      "De vastlegging van de installatie en de vermelding in de lijst van verwijderbare "
      "programma's van het systeem blijven staan, zodat u het verwijderen opnieuw kunt uitvoeren "
      "en voltooien zodra dit is verholpen.",
      "El registro de la instalación y la entrada en la lista de programas que se pueden quitar "
      "del sistema se mantienen, para que pueda volver a ejecutar la desinstalación y terminarla "
      "cuando se haya resuelto esto.",
      "O registro da instalação e a entrada na lista de programas removíveis do sistema foram "
      "mantidos, para que a desinstalação possa ser executada novamente e concluída depois que "
      "isso for resolvido."}},
    {Text::kUninstallNoLog,
     {"The folder \"%1\", named as the scenery's folder, holds no installation log of this "
      "program, so nothing in it was deleted.",
      "La cartella \"%1\", indicata come cartella dello scenario, non contiene alcun log di "
      "installazione di questo programma, quindi non è stato eliminato nulla al suo interno.",
      "Le dossier \"%1\", indiqué comme dossier de la scène, ne contient aucun journal "
      "d'installation "
      "de ce programme ; rien n'y a donc été supprimé.",
      "Der Ordner \"%1\", der als Szenerieordner angegeben ist, enthält kein "
      "Installationsprotokoll "
      "dieses Programms, daher wurde darin nichts gelöscht.",
      "De map \"%1\", die als scenerymap is opgegeven, bevat geen installatielogboek van dit "
      "programma, dus er is niets in verwijderd.",
      "La carpeta \"%1\", indicada como carpeta del escenario, no contiene ningún registro de "
      "instalación de este programa, así que no se ha eliminado nada de ella.",
      "A pasta \"%1\", indicada como pasta do cenário, não contém nenhum log de instalação deste "
      "programa, por isso nada nela foi excluído."}},
    {Text::kUninstallLogChanged,
     {"The installation log %1 was changed since the installation, so nothing it names was "
      "deleted.",
      "Il log di installazione %1 è stato modificato dopo l'installazione, quindi non è stato "
      "eliminato nulla di ciò che vi è elencato.",
      "Le journal d'installation %1 a été modifié depuis l'installation ; rien de ce qu'il "
      "mentionne n'a donc été supprimé.",
      "Das Installationsprotokoll %1 wurde seit der Installation geändert, daher wurde nichts "
      "gelöscht, was darin genannt ist.",
      "Het installatielogboek %1 is sinds de installatie gewijzigd, dus er is niets verwijderd "
      "van wat erin staat.",
      "El registro de instalación %1 se ha modificado desde la instalación, así que no se ha "
      "eliminado nada de lo que contiene.",
      "O log de instalação %1 foi alterado desde a instalação, por isso nada do que ele lista foi "
      "excluído."}},
    {Text::kRemoveRecordAnyway,
     {"Remove the installation record, the entry in the system's list of removable programs and "
      "the scenery's entry in the simulator's scenery list all the same?",
      "Rimuovere comunque la registrazione dell'installazione, la voce nell'elenco dei programmi "
      "rimovibili del sistema e la voce dello scenario nell'elenco degli scenari del simulatore?",
      "Voulez-vous quand même supprimer l'enregistrement de l'installation, l'entrée dans la "
      "liste des programmes désinstallables du système et l'entrée de la scène dans la liste des "
      "scènes du simulateur ?",
      "Möchten Sie den Installationsvermerk, den Eintrag in der Liste der entfernbaren Programme "
      "des Systems und den Eintrag der Szenerie in der Szenerieliste des Simulators trotzdem "
      "entfernen?",
      "Wilt u de vastlegging van de installatie, de vermelding in de lijst van verwijderbare "
      "programma's van het systeem en de vermelding van de scenery in de scenerylijst van de "
      "simulator toch verwijderen?",
      "¿Desea quitar de todos modos el registro de la instalación, la entrada en la lista de "
      "programas que se pueden quitar del sistema y la entrada del escenario en la lista de "
      "escenarios del simulador?",
      "Deseja remover mesmo assim o registro da instalação, a entrada na lista de programas "
      "removíveis do sistema e a entrada do cenário na lista de cenários do simulador?"}},
    {Text::kRecoveredUninstall,
     {"An uninstall of %1 was interrupted. It has been finished now.",
      "Una disinstallazione di %1 è stata interrotta. Ora è stata completata.",
      "Une désinstallation de %1 a été interrompue. Elle est maintenant terminée.",
      "Eine Deinstallation von %1 wurde unterbrochen. Sie ist jetzt abgeschlossen.",
      "Het verwijderen van %1 is onderbroken. Het is nu voltooid.",
      "Una desinstalación de %1 se interrumpió. Ya se ha completado.",
      "Uma desinstalação de %1 foi interrompida. Agora ela foi concluída."}},

    {Text::kListFileTooLong,
     {"it is %1 bytes long, more than the %2 a scenery list can have",
      "è lungo %1 byte, più dei %2 consentiti per un elenco degli scenari",
      "elle fait %1 octets, plus que les %2 qu'une liste des scènes peut compter",
      "Die Datei ist %1 Bytes lang, mehr als die %2, die eine Szenerieliste haben kann",
      "het bestand is %1 bytes lang, meer dan de %2 die een scenerylijst kan hebben",
      "tiene %1 bytes, más de los %2 que puede tener una lista de escenarios",
      "tem %1 bytes, mais do que os %2 que uma lista de cenários pode ter"}},
    {Text::kListFileTooShort,
     {"it is %1 bytes long, too short for the header of a scenery list",
      "è lungo %1 byte, troppo poco per l'intestazione di un elenco degli scenari",
      "elle fait %1 octets, trop peu pour l'en-tête d'une liste des scènes",
      "Die Datei ist %1 Bytes lang und damit zu kurz für den Kopfbereich einer Szenerieliste",
      "het bestand is %1 bytes lang, te kort voor de header van een scenerylijst",
      "tiene %1 bytes, demasiado corta para el encabezado de una lista de escenarios",
      "tem %1 bytes, curta demais para o cabeçalho de uma lista de cenários"}},
    {Text::kListOffsetOutsideFile,
     {"the offset of section %1 (%2) lies outside the file, which is %3 bytes long",
      "l'offset della sezione %1 (%2) è fuori dal file, che è lungo %3 byte",
      "la position de la section %1 (%2) se trouve hors du fichier, qui fait %3 octets",
      "Der Offset von Abschnitt %1 (%2) liegt außerhalb der Datei, die %3 Bytes lang ist",
      "de offset van sectie %1 (%2) ligt buiten het bestand, dat %3 bytes lang is",
      "el desplazamiento de la sección %1 (%2) queda fuera del archivo, que tiene %3 bytes",
      "o deslocamento da seção %1 (%2) fica fora do arquivo, que tem %3 bytes"}},
    {Text::kListOffsetInHeader,
     {"the offset of section %1 (%2) lies inside the %3-byte header",
      "l'offset della sezione %1 (%2) cade all'interno dell'intestazione di %3 byte",
      "la position de la section %1 (%2) se trouve dans l'en-tête de %3 octets",
      "Der Offset von Abschnitt %1 (%2) liegt im %3 Bytes langen Kopfbereich",
      "de offset van sectie %1 (%2) ligt binnen de header van %3 bytes",
      "el desplazamiento de la sección %1 (%2) queda dentro del encabezado de %3 bytes",
      "o deslocamento da seção %1 (%2) fica dentro do cabeçalho de %3 bytes"}},
    {Text::kListRunsPastEnd,
     {"section %1 runs past the end of the file", "la sezione %1 va oltre la fine del file",
      "la section %1 dépasse la fin du fichier", "Abschnitt %1 reicht über das Dateiende hinaus",
      "sectie %1 loopt door tot voorbij het einde van het bestand",
      "la sección %1 sobrepasa el final del archivo", "a seção %1 ultrapassa o fim do arquivo"}},
    {Text::kListTooManyEntries,
     {"section %1 holds more than %2 %3", "la sezione %1 contiene più di %2 %3",
      "la section %1 contient plus de %2 %3", "Abschnitt %1 enthält mehr als %2 %3",
      "sectie %1 bevat meer dan %2 %3", "la sección %1 contiene más de %2 %3",
      "a seção %1 contém mais de %2 %3"}},
    {Text::kListValueTooHigh,
     {"section %1 holds the value %2, above %3",
      "la sezione %1 contiene il valore %2, superiore a %3",
      "la section %1 contient la valeur %2, supérieure à %3",
      "Abschnitt %1 enthält den Wert %2, der größer als %3 ist",
      "sectie %1 bevat de waarde %2, hoger dan %3",
      "la sección %1 contiene el valor %2, mayor que %3",
      "a seção %1 contém o valor %2, maior que %3"}},
    {Text::kListSectionsOverlap,
     {"sections %1 and %2 overlap (section %3 takes %4, section %5 %6)",
      "le sezioni %1 e %2 si sovrappongono (la sezione %3 occupa %4, la sezione %5 %6)",
      "les sections %1 et %2 se chevauchent (la section %3 occupe %4, la section %5 %6)",
      "Die Abschnitte %1 und %2 überschneiden sich (Abschnitt %3 belegt %4, Abschnitt %5 %6)",
      "de secties %1 en %2 overlappen (sectie %3 beslaat %4, sectie %5 %6)",
      "las secciones %1 y %2 se solapan (la sección %3 ocupa %4, la sección %5 %6)",
      "as seções %1 e %2 se sobrepõem (a seção %3 ocupa %4, a seção %5 %6)"}},
    {Text::kListByte,
     {"byte %1", "il byte %1", "l'octet %1", "Byte %1", "byte %1", "el byte %1", "o byte %1"}},
    {Text::kListBytes,
     {"bytes %1 to %2", "i byte da %1 a %2", "les octets %1 à %2", "Bytes %1 bis %2",
      "bytes %1 tot en met %2", "los bytes %1 a %2", "os bytes %1 a %2"}},
    {Text::kListStrayByte,
     {"byte %1 belongs to no section but is not empty, as if a section's offset had been moved "
      "into its own entries",
      "il byte %1 non appartiene ad alcuna sezione ma non è vuoto, come se l'offset di una "
      "sezione fosse stato spostato dentro le sue stesse voci",
      "l'octet %1 n'appartient à aucune section mais n'est pas vide, comme si la position d'une "
      "section avait été déplacée dans ses propres entrées",
      "Byte %1 gehört zu keinem Abschnitt, ist aber nicht leer, als wäre der Offset eines "
      "Abschnitts in dessen eigene Einträge verschoben worden",
      "byte %1 hoort bij geen enkele sectie maar is niet leeg, alsof de offset van een sectie "
      "naar de eigen items van die sectie is verschoven",
      "el byte %1 no pertenece a ninguna sección pero no está vacío, como si el desplazamiento de "
      "una sección se hubiera movido dentro de sus propias entradas",
      "o byte %1 não pertence a nenhuma seção, mas não está vazio, como se o deslocamento de uma "
      "seção tivesse sido movido para dentro de suas próprias entradas"}},
    {Text::kListCountOutOfRange,
     {"section %1 would hold %2 %3, outside 0 to %4",
      "la sezione %1 conterrebbe %2 %3, fuori dall'intervallo da 0 a %4",
      "la section %1 contiendrait %2 %3, hors de l'intervalle de 0 à %4",
      "Abschnitt %1 würde %2 %3 enthalten, außerhalb von 0 bis %4",
      "sectie %1 zou %2 %3 bevatten, buiten 0 tot en met %4",
      "la sección %1 contendría %2 %3, fuera del intervalo de 0 a %4",
      "a seção %1 conteria %2 %3, fora do intervalo de 0 a %4"}},
    {Text::kListNotAByte,
     {"%1 is %2, which does not fit in one byte", "%1 vale %2, che non sta in un byte",
      "%1 vaut %2, ce qui ne tient pas dans un octet", "%1 ist %2 und passt nicht in ein Byte",
      "%1 is %2, wat niet in één byte past", "%1 es %2, que no cabe en un byte",
      "%1 é %2, que não cabe em um byte"}},
    {Text::kListNotAWord,
     {"%1 is %2, which does not fit in a word", "%1 vale %2, che non sta in una parola a 16 bit",
      "%1 vaut %2, ce qui ne tient pas dans un mot de 16 bits",
      "%1 ist %2 und passt nicht in ein 16-Bit-Wort",
      "%1 is %2, wat niet in een woord van 16 bits past",
      "%1 es %2, que no cabe en una palabra de 16 bits",
      "%1 é %2, que não cabe em uma palavra de 16 bits"}},
    {Text::kListValueOutOfRange,
     {"%1 is %2, outside 1 to %3", "%1 vale %2, fuori dall'intervallo da 1 a %3",
      "%1 vaut %2, hors de l'intervalle de 1 à %3", "%1 ist %2, außerhalb von 1 bis %3",
      "%1 is %2, buiten 1 tot en met %3", "%1 es %2, fuera del intervalo de 1 a %3",
      "%1 é %2, fora do intervalo de 1 a %3"}},
    {Text::kListZeroInText,
     {"%1 holds a zero byte, which would end it early",
      "%1 contiene un byte zero, che ne anticiperebbe la fine",
      "%1 contient un octet nul, qui en marquerait la fin trop tôt",
      "%1 enthält ein Null-Byte, das den Text vorzeitig beenden würde",
      "%1 bevat een nulbyte, waardoor de tekst te vroeg zou eindigen",
      "%1 contiene un byte cero, que haría que el texto terminara antes de tiempo",
      "%1 contém um byte zero, que faria o texto terminar cedo demais"}},
    {Text::kListNewTooLong,
     {"the new list would be %1 bytes long, more than the %2 a scenery list can have",
      "il nuovo elenco sarebbe lungo %1 byte, più dei %2 consentiti per un elenco degli scenari",
      "la nouvelle liste ferait %1 octets, plus que les %2 qu'une liste des scènes peut compter",
      "Die neue Liste wäre %1 Bytes lang, mehr als die %2, die eine Szenerieliste haben kann",
      "de nieuwe lijst zou %1 bytes lang zijn, meer dan de %2 die een scenerylijst kan hebben",
      "la nueva lista tendría %1 bytes, más de los %2 que puede tener una lista de escenarios",
      "a nova lista teria %1 bytes, mais do que os %2 que uma lista de cenários pode ter"}},
    {Text::kListValues, {"values", "valori", "valeurs", "Werte", "waarden", "valores", "valores"}},
    {Text::kListTexts, {"texts", "testi", "textes", "Texte", "teksten", "textos", "textos"}},
    {Text::kListAreas,
     {"scenery areas", "aree di scenario", "zones de scène", "Szeneriegebiete", "scenerygebieden",
      "áreas de escenario", "áreas de cenário"}},
    {Text::kListRecords,
     {"records", "record", "enregistrements", "Datensätze", "records", "registros", "registros"}},
    {Text::kListPartHeaderValue2,
     {"the second header value", "il secondo valore dell'intestazione",
      "la deuxième valeur de l'en-tête", "Der zweite Wert im Kopfbereich",
      "de tweede waarde in de header", "el segundo valor del encabezado",
      "o segundo valor do cabeçalho"}},
    {Text::kListPartSectionText,
     {"section %1", "il testo della sezione %1", "le texte de la section %1",
      "Der Text von Abschnitt %1", "de tekst van sectie %1", "el texto de la sección %1",
      "o texto da seção %1"}},
    {Text::kListPartValue,
     {"value %1 of section 3", "il valore %1 della sezione 3", "la valeur %1 de la section 3",
      "Wert %1 von Abschnitt 3", "waarde %1 van sectie 3", "el valor %1 de la sección 3",
      "o valor %1 da seção 3"}},
    {Text::kListPartText,
     {"text %1 of section 6", "il testo %1 della sezione 6", "le texte %1 de la section 6",
      "Text %1 von Abschnitt 6", "tekst %1 van sectie 6", "el texto %1 de la sección 6",
      "o texto %1 da seção 6"}},
    {Text::kListPartAreaNumber1,
     {"the first number of scenery area %1", "il primo numero dell'area di scenario %1",
      "le premier nombre de la zone de scène %1", "Die erste Zahl von Szeneriegebiet %1",
      "het eerste getal van scenerygebied %1", "el primer número del área de escenario %1",
      "o primeiro número da área de cenário %1"}},
    {Text::kListPartAreaNumber2,
     {"the second number of scenery area %1", "il secondo numero dell'area di scenario %1",
      "le deuxième nombre de la zone de scène %1", "Die zweite Zahl von Szeneriegebiet %1",
      "het tweede getal van scenerygebied %1", "el segundo número del área de escenario %1",
      "o segundo número da área de cenário %1"}},
    {Text::kListPartAreaPath,
     {"the path of scenery area %1", "il percorso dell'area di scenario %1",
      "le chemin de la zone de scène %1", "Der Pfad von Szeneriegebiet %1",
      "het pad van scenerygebied %1", "la ruta del área de escenario %1",
      "o caminho da área de cenário %1"}},
    {Text::kListPartAreaTitle,
     {"the title of scenery area %1", "il titolo dell'area di scenario %1",
      "le titre de la zone de scène %1", "Der Titel von Szeneriegebiet %1",
      "de titel van scenerygebied %1", "el título del área de escenario %1",
      "o título da área de cenário %1"}},
    {Text::kListPartRecordNumber1,
     {"the first number of record %1 of section 5", "il primo numero del record %1 della sezione 5",
      "le premier nombre de l'enregistrement %1 de la section 5",
      "Die erste Zahl von Datensatz %1 in Abschnitt 5",
      "het eerste getal van record %1 van sectie 5",
      "el primer número del registro %1 de la sección 5",
      "o primeiro número do registro %1 da seção 5"}},
    {Text::kListPartRecordNumber2,
     {"the second number of record %1 of section 5",
      "il secondo numero del record %1 della sezione 5",
      "le deuxième nombre de l'enregistrement %1 de la section 5",
      "Die zweite Zahl von Datensatz %1 in Abschnitt 5",
      "het tweede getal van record %1 van sectie 5",
      "el segundo número del registro %1 de la sección 5",
      "o segundo número do registro %1 da seção 5"}},
    {Text::kListPartRecordNumber3,
     {"the third number of record %1 of section 5", "il terzo numero del record %1 della sezione 5",
      "le troisième nombre de l'enregistrement %1 de la section 5",
      "Die dritte Zahl von Datensatz %1 in Abschnitt 5",
      "het derde getal van record %1 van sectie 5",
      "el tercer número del registro %1 de la sección 5",
      "o terceiro número do registro %1 da seção 5"}},
    {Text::kListPartRecordNumber4,
     {"the fourth number of record %1 of section 5",
      "il quarto numero del record %1 della sezione 5",
      "le quatrième nombre de l'enregistrement %1 de la section 5",
      "Die vierte Zahl von Datensatz %1 in Abschnitt 5",
      "het vierde getal van record %1 van sectie 5",
      "el cuarto número del registro %1 de la sección 5",
      "o quarto número do registro %1 da seção 5"}},
    {Text::kListPartRecordText1,
     {"the first text of record %1 of section 5", "il primo testo del record %1 della sezione 5",
      "le premier texte de l'enregistrement %1 de la section 5",
      "Der erste Text von Datensatz %1 in Abschnitt 5",
      "de eerste tekst van record %1 van sectie 5",
      "el primer texto del registro %1 de la sección 5",
      "o primeiro texto do registro %1 da seção 5"}},
    {Text::kListPartRecordText2,
     {"the second text of record %1 of section 5", "il secondo testo del record %1 della sezione 5",
      "le deuxième texte de l'enregistrement %1 de la section 5",
      "Der zweite Text von Datensatz %1 in Abschnitt 5",
      "de tweede tekst van record %1 van sectie 5",
      "el segundo texto del registro %1 de la sección 5",
      "o segundo texto do registro %1 da seção 5"}},

    {Text::kReasonNotProtected,
     {"other users of this computer may change it, though the program made it so that only "
      "administrators could",
      "altri utenti di questo computer possono modificarlo, benché il programma l'abbia creato in "
      "modo che solo gli amministratori potessero farlo",
      "d'autres utilisateurs de cet ordinateur peuvent le modifier, alors que le programme l'avait "
      "créé pour que seuls les administrateurs le puissent",
      "andere Benutzer dieses Computers können es ändern, obwohl das Programm es so angelegt hat, "
      "dass nur Administratoren das können",
      "andere gebruikers van deze computer kunnen het wijzigen, hoewel het programma het zo heeft "
      "gemaakt dat alleen beheerders dat konden",
      "otros usuarios de este equipo pueden modificarlo, aunque el programa lo creó para que solo "
      "los administradores pudieran hacerlo",
      "outros usuários deste computador podem alterá-lo, embora o programa o tenha criado para que "
      "só os administradores pudessem"}},
    {Text::kLogRefused,
     {"The program does not act on the installation log %1: %2. Nothing it names was changed.",
      "Il programma non agisce in base al log di installazione %1: %2. Non è stato modificato "
      "nulla di ciò che vi è elencato.",
      "Le programme n'agit pas selon le journal d'installation %1 : %2. Rien de ce qu'il "
      "mentionne n'a été modifié.",
      "Das Programm handelt nicht nach dem Installationsprotokoll %1: %2. Nichts, was darin "
      "genannt ist, wurde geändert.",
      "Het programma handelt niet naar het installatielogboek %1: %2. Er is niets gewijzigd van "
      "wat erin staat.",
      "El programa no actúa según el registro de instalación %1: %2. No se ha cambiado nada de lo "
      "que contiene.",
      "O programa não age conforme o log de instalação %1: %2. Nada do que ele lista foi "
      "alterado."}},
    {Text::kLogWhyOutside,
     {"its line %1 names %2, which is no place this installation can have changed",
      "la sua riga %1 indica %2, che non è un luogo che questa installazione possa aver modificato",
      "sa ligne %1 mentionne %2, qui n'est pas un emplacement que cette installation a pu modifier",
      "seine Zeile %1 nennt %2, einen Ort, den diese Installation nicht geändert haben kann",
      "regel %1 ervan noemt %2, een plaats die deze installatie niet kan hebben gewijzigd",
      "su línea %1 indica %2, que no es un lugar que esta instalación haya podido cambiar",
      "a sua linha %1 indica %2, que não é um lugar que esta instalação possa ter alterado"}},
    {Text::kLogWhyNotWritten,
     {"from its line %1 on it holds lines the program did not write",
      "dalla riga %1 in poi contiene righe che il programma non ha scritto",
      "à partir de sa ligne %1, il contient des lignes que le programme n'a pas écrites",
      "ab seiner Zeile %1 enthält es Zeilen, die das Programm nicht geschrieben hat",
      "vanaf regel %1 bevat het regels die het programma niet heeft geschreven",
      "a partir de su línea %1 contiene líneas que el programa no escribió",
      "a partir da sua linha %1 contém linhas que o programa não escreveu"}},
    {Text::kLogWhyOtherInstallation,
     {"it belongs to another installation", "appartiene a un'altra installazione",
      "il appartient à une autre installation", "es gehört zu einer anderen Installation",
      "het hoort bij een andere installatie", "pertenece a otra instalación",
      "pertence a outra instalação"}},
    {Text::kLogWhyNoKey,
     {"the key that marks its lines is missing, or other users of this computer can read it",
      "la chiave che contrassegna le sue righe manca, oppure altri utenti di questo computer "
      "possono leggerla",
      "la clé qui marque ses lignes est absente, ou d'autres utilisateurs de cet ordinateur "
      "peuvent la lire",
      "der Schlüssel, der seine Zeilen kennzeichnet, fehlt, oder andere Benutzer dieses Computers "
      "können ihn lesen",
      "de sleutel die de regels ervan markeert ontbreekt, of andere gebruikers van deze computer "
      "kunnen hem lezen",
      "falta la clave que marca sus líneas, o bien otros usuarios de este equipo pueden leerla",
      "falta a chave que marca as suas linhas, ou outros usuários deste computador podem lê-la"}},
    {Text::kLogTailNotWritten,
     {"From line %2 on, the installation log %1 holds lines the program did not write; they were "
      "not acted on.",
      "Dalla riga %2 in poi, il log di installazione %1 contiene righe che il programma non ha "
      "scritto; non se ne è tenuto conto.",
      "À partir de la ligne %2, le journal d'installation %1 contient des lignes que le programme "
      "n'a pas écrites ; elles n'ont pas été suivies.",
      "Ab Zeile %2 enthält das Installationsprotokoll %1 Zeilen, die das Programm nicht "
      "geschrieben "
      "hat; nach ihnen wurde nicht gehandelt.",
      "Vanaf regel %2 bevat het installatielogboek %1 regels die het programma niet heeft "
      "geschreven; daar is niet naar gehandeld.",
      "A partir de la línea %2, el registro de instalación %1 contiene líneas que el programa no "
      "escribió; no se actuó según ellas.",
      "A partir da linha %2, o log de instalação %1 contém linhas que o programa não escreveu; "
      "elas não foram seguidas."}},
    {Text::kKeyNotRead,
     {"The registry key HKEY_LOCAL_MACHINE\\%1 could not be read: %2.",
      "Impossibile leggere la chiave di registro HKEY_LOCAL_MACHINE\\%1: %2.",
      "La clé de Registre HKEY_LOCAL_MACHINE\\%1 n'a pas pu être lue : %2.",
      "Der Registrierungsschlüssel HKEY_LOCAL_MACHINE\\%1 konnte nicht gelesen werden: %2.",
      "De registersleutel HKEY_LOCAL_MACHINE\\%1 kon niet worden gelezen: %2.",
      "No se pudo leer la clave del registro HKEY_LOCAL_MACHINE\\%1: %2.",
      "Não foi possível ler a chave do registro HKEY_LOCAL_MACHINE\\%1: %2."}},
    {Text::kValueNotRead,
     {"The registry value \"%1\" of HKEY_LOCAL_MACHINE\\%2 could not be read: %3.",
      "Impossibile leggere il valore di registro \"%1\" di HKEY_LOCAL_MACHINE\\%2: %3.",
      "La valeur de Registre \"%1\" de HKEY_LOCAL_MACHINE\\%2 n'a pas pu être lue : %3.",
      "Der Registrierungswert \"%1\" in HKEY_LOCAL_MACHINE\\%2 konnte nicht gelesen werden: %3.",
      "De registerwaarde \"%1\" van HKEY_LOCAL_MACHINE\\%2 kon niet worden gelezen: %3.",
      "No se pudo leer el valor del registro \"%1\" de HKEY_LOCAL_MACHINE\\%2: %3.",
      "Não foi possível ler o valor do registro \"%1\" de HKEY_LOCAL_MACHINE\\%2: %3."}},
    {Text::kFolderNotInCodePage,
     {"The scenery cannot be installed in %1: the simulator could not read the name of this "
      "folder, which has letters outside the character set it uses on this system. Choose a "
      "folder whose name has none of them.",
      "Lo scenario non può essere installato in %1: il simulatore non potrebbe leggere il nome di "
      "questa cartella, che contiene lettere estranee al set di caratteri che usa su questo "
      "sistema. Scegliere una cartella il cui nome non ne contenga.",
      "La scène ne peut pas être installée dans %1 : le simulateur ne pourrait pas lire le nom de "
      "ce dossier, qui contient des lettres absentes du jeu de caractères qu'il utilise sur ce "
      "système. Choisissez un dossier dont le nom n'en contient aucune.",
      "Die Szenerie kann nicht in %1 installiert werden: Der Simulator könnte den Namen dieses "
      "Ordners nicht lesen, denn er enthält Buchstaben außerhalb des Zeichensatzes, den der "
      "Simulator auf diesem System verwendet. Wählen Sie einen Ordner, dessen Name keine solchen "
      "Buchstaben enthält.",
      "De scenery kan niet worden geïnstalleerd in %1: de simulator zou de naam van deze map niet "
      "kunnen lezen, want die bevat letters buiten de tekenset die hij op dit systeem gebruikt. "
      "Kies een map waarvan de naam zulke letters niet bevat.",
      "El escenario no se puede instalar en %1: el simulador no podría leer el nombre de esta "
      "carpeta, que contiene letras ajenas al juego de caracteres que usa en este sistema. Elija "
      "una carpeta cuyo nombre no las contenga.",
      "O cenário não pode ser instalado em %1: o simulador não conseguiria ler o nome desta "
      "pasta, que contém letras fora do conjunto de caracteres que ele usa neste sistema. "
      "Escolha uma pasta cujo nome não as contenha."}},

    {Text::kAreaInstall,
     {"Install %1", "Installa %1", "Installer %1", "%1 installieren", "%1 installeren",
      "Instalar %1", "Instalar %1"}},
    {Text::kAreaChooseFolder,
     {"Not enough disk space: choose another folder",
      "Spazio su disco insufficiente: scegliere un'altra cartella",
      "Espace disque insuffisant : choisir un autre dossier",
      "Nicht genügend Speicherplatz: anderen Ordner wählen",
      "Onvoldoende schijfruimte: een andere map kiezen",
      "Espacio en disco insuficiente: elegir otra carpeta",
      "Espaço em disco insuficiente: escolher outra pasta"}},
    {Text::kAreaCredits,
     {"About %1", "Informazioni su %1", "À propos de %1", "Über %1", "Over %1", "Acerca de %1",
      "Sobre %1"}},
    {Text::kAreaStartSimulator,
     {"Start the simulator", "Avvia il simulatore", "Démarrer le simulateur", "Simulator starten",
      "De simulator starten", "Iniciar el simulador", "Iniciar o simulador"}},
    {Text::kAreaUninstall,
     {"Uninstall %1", "Disinstalla %1", "Désinstaller %1", "%1 deinstallieren", "%1 verwijderen",
      "Desinstalar %1", "Desinstalar %1"}},
    {Text::kAreaWinter, {"Winter", "Inverno", "Hiver", "Winter", "Winter", "Invierno", "Inverno"}},
    {Text::kAreaSpring,
     {"Spring", "Primavera", "Printemps", "Frühling", "Lente", "Primavera", "Primavera"}},
    {Text::kAreaSummer, {"Summer", "Estate", "Été", "Sommer", "Zomer", "Verano", "Verão"}},
    {Text::kAreaFall, {"Fall", "Autunno", "Automne", "Herbst", "Herfst", "Otoño", "Outono"}},
    // Rights, the command line and the account of a run (/LOG).
    {Text::kArgumentNotUsable,
     {"The program cannot use \"%1\" from its command line.\rIts switches are: /S, "
      "/LANG=eng (ita, fre, deu, dut, spa, por), /SEASON=WINTER (SPRING, SUMMER, FALL), "
      "/LOG=<file>, /UNINSTALL, /INSTALLDIR<folder>.",
      "Il programma non può usare \"%1\" della sua riga di comando.\rLe sue opzioni sono: /S, "
      "/LANG=eng (ita, fre, deu, dut, spa, por), /SEASON=WINTER (SPRING, SUMMER, FALL), "
      "/LOG=<file>, /UNINSTALL, /INSTALLDIR<cartella>.",
      "Le programme ne peut pas utiliser \"%1\" de sa ligne de commande.\rSes options sont : /S, "
      "/LANG=eng (ita, fre, deu, dut, spa, por), /SEASON=WINTER (SPRING, SUMMER, FALL), "
      "/LOG=<fichier>, /UNINSTALL, /INSTALLDIR<dossier>.",
      "Das Programm kann \"%1\" aus seiner Befehlszeile nicht verwenden.\rSeine Schalter sind: "
      "/S, /LANG=eng (ita, fre, deu, dut, spa, por), /SEASON=WINTER (SPRING, SUMMER, FALL), "
      "/LOG=<Datei>, /UNINSTALL, /INSTALLDIR<Ordner>.",
      "Het programma kan \"%1\" uit zijn opdrachtregel niet gebruiken.\rZijn opties zijn: /S, "
      "/LANG=eng (ita, fre, deu, dut, spa, por), /SEASON=WINTER (SPRING, SUMMER, FALL), "
      "/LOG=<bestand>, /UNINSTALL, /INSTALLDIR<map>.",
      "El programa no puede usar \"%1\" de su línea de comandos.\rSus opciones son: /S, "
      "/LANG=eng (ita, fre, deu, dut, spa, por), /SEASON=WINTER (SPRING, SUMMER, FALL), "
      "/LOG=<archivo>, /UNINSTALL, /INSTALLDIR<carpeta>.",
      "O programa não pode usar \"%1\" da sua linha de comando.\rSuas opções são: /S, "
      "/LANG=eng (ita, fre, deu, dut, spa, por), /SEASON=WINTER (SPRING, SUMMER, FALL), "
      "/LOG=<arquivo>, /UNINSTALL, /INSTALLDIR<pasta>."}},
    {Text::kAlreadyRunning,
     {"Another copy of the program is already running. This one ends without changing anything.",
      "Un'altra copia del programma è già in esecuzione. Questa termina senza modificare nulla.",
      "Une autre copie du programme est déjà en cours d'exécution. Celle-ci se termine sans rien "
      "modifier.",
      "Eine andere Kopie des Programms läuft bereits. Diese wird beendet, ohne etwas zu ändern.",
      "Er draait al een andere kopie van het programma. Deze stopt zonder iets te wijzigen.",
      "Ya se está ejecutando otra copia del programa. Esta termina sin cambiar nada.",
      "Outra cópia do programa já está em execução. Esta termina sem alterar nada."}},
    {Text::kRightsNotGiven,
     {"Work of the program on %1 was interrupted and is not finished yet. Finishing it needs "
      "administrator rights, which were not given; the program will ask again when it is next "
      "started.",
      "Un'operazione del programma su %1 è stata interrotta e non è ancora conclusa. Per "
      "concluderla servono i diritti di amministratore, che non sono stati concessi; il programma "
      "li chiederà di nuovo al prossimo avvio.",
      "Une opération du programme sur %1 a été interrompue et n'est pas encore terminée. Pour la "
      "terminer, il faut les droits d'administrateur, qui n'ont pas été accordés ; le programme "
      "les redemandera à son prochain démarrage.",
      "Ein Vorgang des Programms an %1 wurde unterbrochen und ist noch nicht abgeschlossen. Dafür "
      "sind Administratorrechte nötig, die nicht erteilt wurden; das Programm fragt beim nächsten "
      "Start erneut danach.",
      "Een bewerking van het programma aan %1 is onderbroken en nog niet voltooid. Daarvoor zijn "
      "beheerdersrechten nodig, die niet zijn gegeven; het programma vraagt er bij de volgende "
      "start opnieuw om.",
      "Una operación del programa sobre %1 se interrumpió y aún no ha terminado. Para terminarla "
      "se necesitan derechos de administrador, que no se concedieron; el programa los volverá a "
      "pedir la próxima vez que se inicie.",
      "Uma operação do programa em %1 foi interrompida e ainda não terminou. Para terminá-la são "
      "necessários direitos de administrador, que não foram concedidos; o programa os pedirá "
      "novamente na próxima vez que for iniciado."}},
    {Text::kRightsNotAsked,
     {"The program could not start itself with administrator rights: %1. Nothing was changed.",
      "Il programma non è riuscito ad avviarsi con i diritti di amministratore: %1. Non è stato "
      "modificato nulla.",
      "Le programme n'a pas pu se lancer avec les droits d'administrateur : %1. Rien n'a été "
      "modifié.",
      "Das Programm konnte sich nicht mit Administratorrechten starten: %1. Es wurde nichts "
      "geändert.",
      "Het programma kon zichzelf niet met beheerdersrechten starten: %1. Er is niets gewijzigd.",
      "El programa no pudo iniciarse con derechos de administrador: %1. No se ha cambiado nada.",
      "O programa não conseguiu iniciar-se com direitos de administrador: %1. Nada foi "
      "alterado."}},
    {Text::kPackageNotFound,
     {"The package folder was not found: no /INSTALLDIR names it, and the current folder %1 holds "
      "no WINTER folder.",
      "La cartella del pacchetto non è stata trovata: nessun /INSTALLDIR la indica e la cartella "
      "corrente %1 non contiene la cartella WINTER.",
      "Le dossier du paquet est introuvable : aucun /INSTALLDIR ne l'indique et le dossier "
      "courant %1 ne contient pas de dossier WINTER.",
      "Der Paketordner wurde nicht gefunden: Kein /INSTALLDIR nennt ihn, und der aktuelle Ordner "
      "%1 enthält keinen Ordner WINTER.",
      "De pakketmap is niet gevonden: geen /INSTALLDIR noemt haar, en de huidige map %1 bevat "
      "geen map WINTER.",
      "No se encontró la carpeta del paquete: ningún /INSTALLDIR la indica y la carpeta actual %1 "
      "no contiene ninguna carpeta WINTER.",
      "A pasta do pacote não foi encontrada: nenhum /INSTALLDIR a indica e a pasta atual %1 não "
      "contém a pasta WINTER."}},
    {Text::kNoSimulatorValue,
     {"The simulator's folder is not in the registry (value \"%2\" of %1). Without a window, the "
      "program takes it from there only.",
      "La cartella del simulatore non è nel registro (valore \"%2\" di %1). Senza finestra, il "
      "programma la prende solo da lì.",
      "Le dossier du simulateur n'est pas dans le registre (valeur \"%2\" de %1). Sans fenêtre, le "
      "programme ne le prend que là.",
      "Der Ordner des Simulators steht nicht in der Registrierung (Wert \"%2\" von %1). Ohne "
      "Fenster entnimmt das Programm ihn nur von dort.",
      "De map van de simulator staat niet in het register (waarde \"%2\" van %1). Zonder venster "
      "haalt het programma haar alleen daar vandaan.",
      "La carpeta del simulador no está en el registro (valor \"%2\" de %1). Sin ventana, el "
      "programa solo la toma de allí.",
      "A pasta do simulador não está no registro (valor \"%2\" de %1). Sem janela, o programa a "
      "obtém somente de lá."}},
    {Text::kNothingToUninstall,
     {"%1 is not installed: there is nothing to uninstall.",
      "%1 non è installato: non c'è nulla da disinstallare.",
      "%1 n'est pas installé : il n'y a rien à désinstaller.",
      "%1 ist nicht installiert: Es gibt nichts zu deinstallieren.",
      "%1 is niet geïnstalleerd: er valt niets te verwijderen.",
      "%1 no está instalado: no hay nada que desinstalar.",
      "%1 não está instalado: não há nada para desinstalar."}},
    {Text::kSeasonAlready,
     {"The installed season is %1 already: nothing to change.",
      "La stagione installata è già %1: non c'è nulla da cambiare.",
      "La saison installée est déjà %1 : il n'y a rien à changer.",
      "Die installierte Jahreszeit ist bereits %1: Es gibt nichts zu ändern.",
      "Het geïnstalleerde seizoen is al %1: er valt niets te wijzigen.",
      "La estación instalada ya es %1: no hay nada que cambiar.",
      "A estação instalada já é %1: não há nada para mudar."}},
    {Text::kLogStarted,
     {"%1 %2, started with: %3", "%1 %2, avviato con: %3", "%1 %2, lancé avec : %3",
      "%1 %2, gestartet mit: %3", "%1 %2, gestart met: %3", "%1 %2, iniciado con: %3",
      "%1 %2, iniciado com: %3"}},
    {Text::kLogAnswer,
     {"answered: %1", "risposta: %1", "réponse : %1", "Antwort: %1", "antwoord: %1",
      "respuesta: %1", "resposta: %1"}},
    {Text::kLogAnswerNames,
     {"OK|Cancel|Abort|Retry|Ignore|Yes|No", "OK|Annulla|Interrompi|Riprova|Ignora|Sì|No",
      "OK|Annuler|Abandonner|Réessayer|Ignorer|Oui|Non",
      "OK|Abbrechen|Abbrechen|Wiederholen|Ignorieren|Ja|Nein",
      "OK|Annuleren|Afbreken|Opnieuw|Negeren|Ja|Nee",
      "Aceptar|Cancelar|Anular|Reintentar|Omitir|Sí|No",
      "OK|Cancelar|Anular|Repetir|Ignorar|Sim|Não"}},
    {Text::kLogBegins,
     {"Begins: %1.", "Inizio: %1.", "Début : %1.", "Beginn: %1.", "Begin: %1.", "Comienzo: %1.",
      "Início: %1."}},
    {Text::kLogEnds,
     {"Ends: %1, %2.", "Fine: %1, %2.", "Fin : %1, %2.", "Ende: %1, %2.", "Einde: %1, %2.",
      "Fin: %1, %2.", "Fim: %1, %2."}},
    {Text::kLogHandedOver,
     {"Handed to a copy of the program with administrator rights: %1.",
      "Affidato a una copia del programma con i diritti di amministratore: %1.",
      "Confié à une copie du programme avec les droits d'administrateur : %1.",
      "An eine Kopie des Programms mit Administratorrechten übergeben: %1.",
      "Overgedragen aan een kopie van het programma met beheerdersrechten: %1.",
      "Entregado a una copia del programa con derechos de administrador: %1.",
      "Entregue a uma cópia do programa com direitos de administrador: %1."}},
    {Text::kLogExitCode,
     {"The program ends with exit code %1.", "Il programma termina con il codice di uscita %1.",
      "Le programme se termine avec le code de sortie %1.",
      "Das Programm endet mit dem Exit-Code %1.", "Het programma stopt met afsluitcode %1.",
      "El programa termina con el código de salida %1.",
      "O programa termina com o código de saída %1."}},
    {Text::kChangeInstall,
     {"installation into %1", "installazione in %1", "installation dans %1", "Installation in %1",
      "installatie in %1", "instalación en %1", "instalação em %1"}},
    {Text::kChangeSeason,
     {"season change to %1", "passaggio alla stagione %1", "passage à la saison %1",
      "Wechsel zur Jahreszeit %1", "wissel naar het seizoen %1", "cambio a la estación %1",
      "mudança para a estação %1"}},
    {Text::kChangeUninstall,
     {"uninstall", "disinstallazione", "désinstallation", "Deinstallation", "verwijdering",
      "desinstalación", "desinstalação"}},
    {Text::kChangeRecover,
     {"completion of interrupted work", "completamento di un'operazione interrotta",
      "achèvement d'une opération interrompue", "Abschluss eines unterbrochenen Vorgangs",
      "voltooiing van een onderbroken bewerking", "finalización de una operación interrumpida",
      "conclusão de uma operação interrompida"}},
    {Text::kChangeUnattended,
     {"the work its switches ask for", "il lavoro richiesto dalle sue opzioni",
      "le travail que demandent ses options", "die Arbeit, die seine Schalter verlangen",
      "het werk waar zijn opties om vragen", "el trabajo que piden sus opciones",
      "o trabalho que suas opções pedem"}},
    {Text::kOutcomeDone,
     {"done", "eseguito", "effectué", "erledigt", "voltooid", "hecho", "feito"}},
    {Text::kOutcomeDeclined,
     {"declined or stopped by the user", "rifiutato o interrotto dall'utente",
      "refusé ou arrêté par l'utilisateur", "vom Benutzer abgelehnt oder abgebrochen",
      "door de gebruiker geweigerd of gestopt", "rechazado o detenido por el usuario",
      "recusado ou interrompido pelo usuário"}},
    {Text::kOutcomeFailed,
     {"failed", "non riuscito", "échoué", "fehlgeschlagen", "mislukt", "fallido", "falhou"}},
    {Text::kChangedLeft,
     {"%1 was changed since the installation, so it was left in place.",
      "%1 è stato modificato dopo l'installazione, quindi è stato lasciato al suo posto.",
      "%1 a été modifié depuis l'installation ; il a donc été laissé en place.",
      "%1 wurde seit der Installation geändert und bleibt daher erhalten.",
      "%1 is sinds de installatie gewijzigd en is daarom blijven staan.",
      "%1 se ha modificado desde la instalación, así que se ha dejado donde estaba.",
      "%1 foi alterado desde a instalação, por isso foi mantido."}},
    {Text::kChangedLeftBackupKept,
     {"%1 was changed since the installation, so it was left in place; the file it had replaced "
      "is kept in %2.",
      "%1 è stato modificato dopo l'installazione, quindi è stato lasciato al suo posto; il file "
      "che aveva sostituito è conservato in %2.",
      "%1 a été modifié depuis l'installation ; il a donc été laissé en place, et le fichier qu'il "
      "avait remplacé est conservé dans %2.",
      "%1 wurde seit der Installation geändert und bleibt daher erhalten; die Datei, die es "
      "ersetzt hatte, ist in %2 gespeichert.",
      "%1 is sinds de installatie gewijzigd en is daarom blijven staan; het bestand dat het had "
      "vervangen, is bewaard in %2.",
      "%1 se ha modificado desde la instalación, así que se ha dejado donde estaba; el archivo al "
      "que había sustituido se conserva en %2.",
      "%1 foi alterado desde a instalação, por isso foi mantido; o arquivo que ele havia "
      "substituído está guardado em %2."}},
    {Text::kRemovedExceptFor,
     {"%1 has been removed, except for what follows:", "%1 è stato rimosso, tranne quanto segue:",
      "%1 a été supprimé, à l'exception de ce qui suit :",
      "%1 wurde entfernt, mit Ausnahme des Folgenden:", "%1 is verwijderd, op het volgende na:",
      "%1 se ha eliminado, salvo lo siguiente:", "%1 foi removido, exceto o que segue:"}},
    {Text::kRemovedRecordAndEntry,
     {"The installation record of %1 and its entry in the system's list of removable programs "
      "have been removed.",
      "La registrazione dell'installazione di %1 e la sua voce nell'elenco dei programmi "
      "rimovibili del sistema sono state rimosse.",
      "L'enregistrement de l'installation de %1 et son entrée dans la liste des programmes "
      "désinstallables du système ont été supprimés.",
      "Der Installationsvermerk von %1 und sein Eintrag in der Liste der entfernbaren Programme "
      "des Systems wurden entfernt.",
      "De vastlegging van de installatie van %1 en de vermelding in de lijst van verwijderbare "
      "programma's van het systeem zijn verwijderd.",
      "Se han quitado el registro de la instalación de %1 y su entrada en la lista de programas "
      "que se pueden quitar del sistema.",
      "O registro da instalação de %1 e sua entrada na lista de programas removíveis do sistema "
      "foram removidos."}},
    {Text::kRemovedListEntry,
     {"Its entry in the simulator's scenery list %1 has been removed too.",
      "Anche la sua voce nell'elenco degli scenari del simulatore %1 è stata rimossa.",
      "Son entrée dans la liste des scènes du simulateur %1 a également été supprimée.",
      "Auch sein Eintrag in der Szenerieliste %1 des Simulators wurde entfernt.",
      "Ook de vermelding in de scenerylijst %1 van de simulator is verwijderd.",
      "También se ha quitado su entrada en la lista de escenarios del simulador %1.",
      "Sua entrada na lista de cenários do simulador %1 também foi removida."}},
    {Text::kNoFileDeleted,
     {"No file was deleted or put back: the folder \"%1\" and whatever the installation copied "
      "into the simulator's folders or changed there stay as they are. Remove by hand what you no "
      "longer need.",
      "Nessun file è stato eliminato o ripristinato: la cartella \"%1\" e tutto ciò che "
      "l'installazione ha copiato o modificato nelle cartelle del simulatore restano come sono. "
      "Rimuovere manualmente ciò che non serve più.",
      "Aucun fichier n'a été supprimé ni rétabli : le dossier \"%1\" et tout ce que "
      "l'installation a copié ou modifié dans les dossiers du simulateur restent tels quels. "
      "Supprimez manuellement ce dont vous n'avez plus besoin.",
      "Es wurde keine Datei gelöscht oder wiederhergestellt: Der Ordner \"%1\" und alles, was die "
      "Installation in die Ordner des Simulators kopiert oder dort geändert hat, bleiben "
      "unverändert. Entfernen Sie von Hand, was Sie nicht mehr benötigen.",
      "Er is geen bestand verwijderd of teruggezet: de map \"%1\" en alles wat de installatie in "
      "de mappen van de simulator heeft gekopieerd of gewijzigd, blijven zoals ze zijn. Verwijder "
      "handmatig wat u niet meer nodig hebt.",
      "No se ha eliminado ni restablecido ningún archivo: la carpeta \"%1\" y todo lo que la "
      "instalación copió o cambió en las carpetas del simulador siguen como están. Elimine "
      "manualmente lo que ya no necesite.",
      "Nenhum arquivo foi excluído ou restaurado: a pasta \"%1\" e tudo o que a instalação "
      "copiou ou alterou nas pastas do simulador continuam como estão. Remova manualmente o que "
      "não precisar mais."}},
    {Text::kNoFileDeletedNoFolder,
     {"No file was deleted or put back: whatever the installation copied into the simulator's "
      "folders or changed there stays as it is. Remove by hand what you no longer need.",
      "Nessun file è stato eliminato o ripristinato: tutto ciò che l'installazione ha copiato o "
      "modificato nelle cartelle del simulatore resta com'è. Rimuovere manualmente ciò che non "
      "serve più.",
      "Aucun fichier n'a été supprimé ni rétabli : tout ce que l'installation a copié ou modifié "
      "dans les dossiers du simulateur reste tel quel. Supprimez manuellement ce dont vous n'avez "
      "plus besoin.",
      "Es wurde keine Datei gelöscht oder wiederhergestellt: Alles, was die Installation in die "
      "Ordner des Simulators kopiert oder dort geändert hat, bleibt unverändert. Entfernen Sie "
      "von Hand, was Sie nicht mehr benötigen.",
      "Er is geen bestand verwijderd of teruggezet: alles wat de installatie in de mappen van de "
      "simulator heeft gekopieerd of gewijzigd, blijft zoals het is. Verwijder handmatig wat u "
      "niet meer nodig hebt.",
      "No se ha eliminado ni restablecido ningún archivo: todo lo que la instalación copió o "
      "cambió en las carpetas del simulador sigue como está. Elimine manualmente lo que ya no "
      "necesite.",
      "Nenhum arquivo foi excluído ou restaurado: tudo o que a instalação copiou ou alterou nas "
      "pastas do simulador continua como está. Remova manualmente o que não precisar mais."}},
    {Text::kListStillNamesBecause,
     {"The scenery list %1 still names \"%2\": %3.",
      "L'elenco degli scenari %1 contiene ancora \"%2\": %3.",
      "La liste des scènes %1 contient toujours \"%2\" : %3.",
      "Die Szenerieliste %1 enthält noch \"%2\": %3.", "De scenerylijst %1 bevat nog \"%2\": %3.",
      "La lista de escenarios %1 todavía contiene \"%2\": %3.",
      "A lista de cenários %1 ainda contém \"%2\": %3."}},
    {Text::kFolderHolds,
     {"The folder %1 still holds: %2.", "La cartella %1 contiene ancora: %2.",
      "Le dossier %1 contient encore : %2.", "Der Ordner %1 enthält noch: %2.",
      "De map %1 bevat nog: %2.", "La carpeta %1 todavía contiene: %2.",
      "A pasta %1 ainda contém: %2."}},
    {Text::kNamesMore,
     {"%1 more", "altri %1", "%1 autres", "%1 weitere", "nog %1", "%1 más", "mais %1"}},
    {Text::kRecoveredInstallLogGone,
     {"An installation of %1 was interrupted before it was complete, and its installation log %2 "
      "is gone, so what it had changed could not be put back.%3\rFiles it copied into the "
      "simulator's folders may be there too. Remove by hand what you no longer need.",
      "Un'installazione di %1 è stata interrotta prima di essere completata e il suo log di "
      "installazione %2 non c'è più, quindi non è stato possibile ripristinare ciò che aveva "
      "modificato.%3\rAnche i file che aveva copiato nelle cartelle del simulatore potrebbero "
      "esserci ancora. Rimuovere manualmente ciò che non serve più.",
      "Une installation de %1 a été interrompue avant la fin et son journal d'installation %2 a "
      "disparu ; ses modifications n'ont donc pas pu être annulées.%3\rLes fichiers qu'elle a "
      "copiés dans les dossiers du simulateur peuvent s'y trouver aussi. Supprimez manuellement "
      "ce dont vous n'avez plus besoin.",
      "Eine Installation von %1 wurde vor ihrem Abschluss unterbrochen, und ihr "
      "Installationsprotokoll %2 ist nicht mehr vorhanden; ihre Änderungen konnten daher nicht "
      "rückgängig gemacht werden.%3\rAuch Dateien, die sie in die Ordner des Simulators kopiert "
      "hat, können noch vorhanden sein. Entfernen Sie von Hand, was Sie nicht mehr benötigen.",
      "Een installatie van %1 is onderbroken voordat ze voltooid was, en het installatielogboek "
      "%2 is verdwenen, dus wat ze had gewijzigd, kon niet worden teruggezet.%3\rOok bestanden "
      "die ze in de mappen van de simulator heeft gekopieerd, kunnen er nog staan. Verwijder "
      "handmatig wat u niet meer nodig hebt.",
      "Una instalación de %1 se interrumpió antes de completarse y su registro de instalación %2 "
      "ya no está, así que no se ha podido restablecer lo que había cambiado.%3\rTambién puede "
      "haber archivos que copió en las carpetas del simulador. Elimine manualmente lo que ya no "
      "necesite.",
      "Uma instalação de %1 foi interrompida antes de ser concluída e seu log de instalação %2 "
      "não existe mais, por isso não foi possível restaurar o que ela havia alterado.%3\rTambém "
      "pode haver arquivos que ela copiou para as pastas do simulador. Remova manualmente o que "
      "não precisar mais."}},
    {Text::kRecoveredSeasonLogGone,
     {"A change of season was interrupted before it was complete, and the installation log %1 is "
      "gone, so the textures of the season before could not be put back. Choose a season again "
      "to put a whole set in place.",
      "Un passaggio di stagione è stato interrotto prima di essere completato e il log di "
      "installazione %1 non c'è più, quindi non è stato possibile ripristinare le texture della "
      "stagione precedente. Scegliere di nuovo una stagione per avere un set completo.",
      "Un changement de saison a été interrompu avant la fin et le journal d'installation %1 a "
      "disparu ; les textures de la saison précédente n'ont donc pas pu être rétablies. "
      "Choisissez de nouveau une saison pour remettre un jeu complet en place.",
      "Ein Wechsel der Jahreszeit wurde vor seinem Abschluss unterbrochen, und das "
      "Installationsprotokoll %1 ist nicht mehr vorhanden; die Texturen der vorherigen "
      "Jahreszeit konnten daher nicht wiederhergestellt werden. Wählen Sie erneut eine "
      "Jahreszeit, um einen vollständigen Satz einzuspielen.",
      "Een seizoenswissel is onderbroken voordat deze voltooid was, en het installatielogboek %1 "
      "is verdwenen, dus de texturen van het vorige seizoen konden niet worden teruggezet. Kies "
      "opnieuw een seizoen om een volledige set te plaatsen.",
      "Un cambio de estación se interrumpió antes de completarse y el registro de instalación %1 "
      "ya no está, así que no se han podido restablecer las texturas de la estación anterior. "
      "Vuelva a elegir una estación para tener un conjunto completo.",
      "Uma mudança de estação foi interrompida antes de ser concluída e o log de instalação %1 "
      "não existe mais, por isso não foi possível restaurar as texturas da estação anterior. "
      "Escolha novamente uma estação para ter um conjunto completo."}},
    {Text::kRecoveredUninstallLogGone,
     {"An uninstall of %1 was interrupted, and its installation log %2 is gone, so it could not be "
      "finished.%3",
      "Una disinstallazione di %1 è stata interrotta e il suo log di installazione %2 non c'è "
      "più, quindi non è stato possibile completarla.%3",
      "Une désinstallation de %1 a été interrompue et son journal d'installation %2 a disparu ; "
      "elle n'a donc pas pu être terminée.%3",
      "Eine Deinstallation von %1 wurde unterbrochen, und ihr Installationsprotokoll %2 ist nicht "
      "mehr vorhanden; sie konnte daher nicht abgeschlossen werden.%3",
      "Het verwijderen van %1 is onderbroken en het installatielogboek %2 is verdwenen, dus het "
      "kon niet worden voltooid.%3",
      "Una desinstalación de %1 se interrumpió y su registro de instalación %2 ya no está, así "
      "que no se ha podido completar.%3",
      "Uma desinstalação de %1 foi interrompida e seu log de instalação %2 não existe mais, por "
      "isso não foi possível concluí-la.%3"}},
    {Text::kRecordStays,
     {"The installation record stays: run the uninstall again to remove it and the entries.",
      "La registrazione dell'installazione resta: eseguire di nuovo la disinstallazione per "
      "rimuoverla insieme alle voci.",
      "L'enregistrement de l'installation est conservé : relancez la désinstallation pour le "
      "supprimer avec les entrées.",
      "Der Installationsvermerk bleibt erhalten: Führen Sie die Deinstallation erneut aus, um "
      "ihn und die Einträge zu entfernen.",
      "De vastlegging van de installatie blijft staan: voer het verwijderen opnieuw uit om die "
      "en de vermeldingen te verwijderen.",
      "El registro de la instalación se mantiene: vuelva a ejecutar la desinstalación para "
      "quitarlo junto con las entradas.",
      "O registro da instalação foi mantido: execute a desinstalação novamente para removê-lo "
      "junto com as entradas."}},
    {Text::kReasonNoSecretNumbers,
     {"Windows' generator of secure random numbers did not answer, so no key could be made to "
      "protect the installation log",
      "il generatore di numeri casuali sicuri di Windows non ha risposto, quindi non è stato "
      "possibile creare una chiave per proteggere il log di installazione",
      "le générateur de nombres aléatoires sécurisés de Windows n'a pas répondu ; aucune clé n'a "
      "donc pu être créée pour protéger le journal d'installation",
      "der Generator für sichere Zufallszahlen von Windows hat nicht geantwortet, daher konnte "
      "kein "
      "Schlüssel zum Schutz des Installationsprotokolls erzeugt werden",
      "de generator van veilige willekeurige getallen van Windows gaf geen antwoord, dus kon er "
      "geen sleutel worden gemaakt om het installatielogboek te beschermen",
      "el generador de números aleatorios seguros de Windows no respondió, así que no se pudo "
      "crear una clave para proteger el registro de instalación",
      "o gerador de números aleatórios seguros do Windows não respondeu, por isso não foi possível "
      "criar uma chave para proteger o log de instalação"}},
    {Text::kBackupChangedNotPutBack,
     {"%1 was not put back: its backup %2 was changed since it was made, so it was left where it "
      "is.",
      "%1 non è stato ripristinato: la sua copia di sicurezza %2 è stata modificata dopo essere "
      "stata creata, quindi è stata lasciata dov'è.",
      "%1 n'a pas été rétabli : sa copie de sauvegarde %2 a été modifiée depuis sa création ; elle "
      "a donc été laissée à sa place.",
      "%1 wurde nicht wiederhergestellt: Die Sicherungskopie %2 wurde seit ihrer Erstellung "
      "geändert und bleibt daher, wo sie ist.",
      "%1 is niet teruggezet: de reservekopie %2 is gewijzigd nadat die was gemaakt en is daarom "
      "blijven staan waar die is.",
      "%1 no se ha restablecido: su copia de seguridad %2 se ha modificado desde que se creó, así "
      "que se ha dejado donde está.",
      "%1 não foi restaurado: sua cópia de segurança %2 foi alterada desde que foi criada, por "
      "isso "
      "foi mantida onde está."}},

    // The entry in the system's list without its record, and refusals that
    // name what happened.
    {Text::kStaleEntryQuestion,
     {"The installation record of %1 is gone, but the system's list of removable programs still "
      "holds its entry. Remove that entry and the scenery's entry in the simulator's scenery "
      "list? No file will be deleted.",
      "La registrazione dell'installazione di %1 non c'è più, ma l'elenco dei programmi "
      "rimovibili del sistema contiene ancora la sua voce. Rimuovere quella voce e la voce dello "
      "scenario nell'elenco degli scenari del simulatore? Nessun file verrà eliminato.",
      "L'enregistrement de l'installation de %1 a disparu, mais la liste des programmes "
      "désinstallables du système contient encore son entrée. Supprimer cette entrée et "
      "l'entrée de la scène dans la liste des scènes du simulateur ? Aucun fichier ne sera "
      "supprimé.",
      "Der Installationsvermerk von %1 ist nicht mehr vorhanden, aber die Liste der "
      "entfernbaren Programme des Systems enthält noch seinen Eintrag. Diesen Eintrag und den "
      "Eintrag der Szenerie in der Szenerieliste des Simulators entfernen? Es wird keine Datei "
      "gelöscht.",
      "De vastlegging van de installatie van %1 is verdwenen, maar de lijst van verwijderbare "
      "programma's van het systeem bevat nog de vermelding ervan. Die vermelding en de "
      "vermelding van de scenery in de scenerylijst van de simulator verwijderen? Er wordt geen "
      "bestand verwijderd.",
      "El registro de la instalación de %1 ya no existe, pero la lista de programas que se "
      "pueden quitar del sistema todavía contiene su entrada. ¿Desea quitar esa entrada y la "
      "entrada del escenario en la lista de escenarios del simulador? No se eliminará ningún "
      "archivo.",
      "O registro da instalação de %1 não existe mais, mas a lista de programas removíveis do "
      "sistema ainda contém sua entrada. Remover essa entrada e a entrada do cenário na lista de "
      "cenários do simulador? Nenhum arquivo será excluído."}},
    {Text::kRemovedStaleEntry,
     {"The entry of %1 in the system's list of removable programs has been removed.",
      "La voce di %1 nell'elenco dei programmi rimovibili del sistema è stata rimossa.",
      "L'entrée de %1 dans la liste des programmes désinstallables du système a été supprimée.",
      "Der Eintrag von %1 in der Liste der entfernbaren Programme des Systems wurde entfernt.",
      "De vermelding van %1 in de lijst van verwijderbare programma's van het systeem is "
      "verwijderd.",
      "Se ha quitado la entrada de %1 en la lista de programas que se pueden quitar del sistema.",
      "A entrada de %1 na lista de programas removíveis do sistema foi removida."}},
    {Text::kStaleEntryKept,
     {"The entry in the system's list of removable programs stays, so that the uninstall can be "
      "run again to finish once this is mended.",
      "La voce nell'elenco dei programmi rimovibili del sistema resta, in modo che la "
      "disinstallazione possa essere eseguita di nuovo e completata una volta risolto il "
      "problema.",
      "L'entrée dans la liste des programmes désinstallables du système est conservée, pour que "
      "la désinstallation puisse être relancée et achevée une fois le problème corrigé.",
      "Der Eintrag in der Liste der entfernbaren Programme des Systems bleibt erhalten, damit die "
      "Deinstallation erneut ausgeführt und abgeschlossen werden kann, sobald dies behoben ist.",
      "De vermelding in de lijst van verwijderbare programma's van het systeem blijft staan, "
      "zodat u het verwijderen opnieuw kunt uitvoeren en voltooien zodra dit is verholpen.",
      "La entrada en la lista de programas que se pueden quitar del sistema se mantiene, para "
      "que pueda volver a ejecutar la desinstalación y terminarla cuando se haya resuelto esto.",
      "A entrada na lista de programas removíveis do sistema foi mantida, para que a "
      "desinstalação possa ser executada novamente e concluída depois que isso for resolvido."}},
    {Text::kNoFileDeletedInSimulator,
     {"No file was deleted or put back: the folder \"%1\" and whatever the installation copied "
      "into the simulator's folder \"%2\" or changed there stay as they are. Remove by hand what "
      "you no longer need.",
      "Nessun file è stato eliminato o ripristinato: la cartella \"%1\" e tutto ciò che "
      "l'installazione ha copiato o modificato nella cartella del simulatore \"%2\" restano come "
      "sono. Rimuovere manualmente ciò che non serve più.",
      "Aucun fichier n'a été supprimé ni rétabli : le dossier \"%1\" et tout ce que "
      "l'installation a copié ou modifié dans le dossier du simulateur \"%2\" restent tels quels. "
      "Supprimez manuellement ce dont vous n'avez plus besoin.",
      "Es wurde keine Datei gelöscht oder wiederhergestellt: Der Ordner \"%1\" und alles, was die "
      "Installation in den Ordner des Simulators \"%2\" kopiert oder dort geändert hat, bleiben "
      "unverändert. Entfernen Sie von Hand, was Sie nicht mehr benötigen.",
      "Er is geen bestand verwijderd of teruggezet: de map \"%1\" en alles wat de installatie in "
      "de map van de simulator \"%2\" heeft gekopieerd of gewijzigd, blijven zoals ze zijn. "
      "Verwijder handmatig wat u niet meer nodig hebt.",
      "No se ha eliminado ni restablecido ningún archivo: la carpeta \"%1\" y todo lo que la "
      "instalación copió o cambió en la carpeta del simulador \"%2\" siguen como están. Elimine "
      "manualmente lo que ya no necesite.",
      "Nenhum arquivo foi excluído ou restaurado: a pasta \"%1\" e tudo o que a instalação "
      "copiou ou alterou na pasta do simulador \"%2\" continuam como estão. Remova manualmente o "
      "que não precisar mais."}},
    {Text::kNoFileDeletedNoFolderInSimulator,
     {"No file was deleted or put back: whatever the installation copied into the simulator's "
      "folder \"%1\" or changed there stays as it is. Remove by hand what you no longer need.",
      "Nessun file è stato eliminato o ripristinato: tutto ciò che l'installazione ha copiato o "
      "modificato nella cartella del simulatore \"%1\" resta com'è. Rimuovere manualmente ciò che "
      "non serve più.",
      "Aucun fichier n'a été supprimé ni rétabli : tout ce que l'installation a copié ou modifié "
      "dans le dossier du simulateur \"%1\" reste tel quel. Supprimez manuellement ce dont vous "
      "n'avez plus besoin.",
      "Es wurde keine Datei gelöscht oder wiederhergestellt: Alles, was die Installation in den "
      "Ordner des Simulators \"%1\" kopiert oder dort geändert hat, bleibt unverändert. Entfernen "
      "Sie von Hand, was Sie nicht mehr benötigen.",
      "Er is geen bestand verwijderd of teruggezet: alles wat de installatie in de map van de "
      "simulator \"%1\" heeft gekopieerd of gewijzigd, blijft zoals het is. Verwijder handmatig "
      "wat u niet meer nodig hebt.",
      "No se ha eliminado ni restablecido ningún archivo: todo lo que la instalación copió o "
      "cambió en la carpeta del simulador \"%1\" sigue como está. Elimine manualmente lo que ya "
      "no necesite.",
      "Nenhum arquivo foi excluído ou restaurado: tudo o que a instalação copiou ou alterou na "
      "pasta do simulador \"%1\" continua como está. Remova manualmente o que não precisar "
      "mais."}},
    {Text::kStaleListNotLookedAt,
     {"The simulator's folder is not in the registry (value \"%2\" of %1), so its scenery list "
      "was not looked at.",
      "La cartella del simulatore non è nel registro (valore \"%2\" di %1), quindi il suo elenco "
      "degli scenari non è stato esaminato.",
      "Le dossier du simulateur n'est pas dans le registre (valeur \"%2\" de %1) ; sa liste des "
      "scènes n'a donc pas été examinée.",
      "Der Ordner des Simulators steht nicht in der Registrierung (Wert \"%2\" von %1), daher "
      "wurde seine Szenerieliste nicht geprüft.",
      "De map van de simulator staat niet in het register (waarde \"%2\" van %1), dus de "
      "scenerylijst ervan is niet bekeken.",
      "La carpeta del simulador no está en el registro (valor \"%2\" de %1), así que no se ha "
      "examinado su lista de escenarios.",
      "A pasta do simulador não está no registro (valor \"%2\" de %1), por isso sua lista de "
      "cenários não foi examinada."}},
    {Text::kRecordValueNotText,
     {"The value \"%1\" of the installation record HKEY_LOCAL_MACHINE\\%2 is of type %3, not a "
      "text of type REG_SZ, so nothing it would name was deleted.",
      "Il valore \"%1\" della registrazione dell'installazione HKEY_LOCAL_MACHINE\\%2 è di tipo "
      "%3 e non un testo di tipo REG_SZ, quindi non è stato eliminato nulla di ciò che "
      "indicherebbe.",
      "La valeur \"%1\" de l'enregistrement de l'installation HKEY_LOCAL_MACHINE\\%2 est de "
      "type %3 et non un texte de type REG_SZ ; rien de ce qu'elle désignerait n'a donc été "
      "supprimé.",
      "Der Wert \"%1\" des Installationsvermerks HKEY_LOCAL_MACHINE\\%2 ist vom Typ %3 und kein "
      "Text vom Typ REG_SZ, daher wurde nichts gelöscht, was er bezeichnen würde.",
      "De waarde \"%1\" van de vastlegging van de installatie HKEY_LOCAL_MACHINE\\%2 is van het "
      "type %3 en geen tekst van het type REG_SZ, dus er is niets verwijderd van wat die zou "
      "aanduiden.",
      "El valor \"%1\" del registro de la instalación HKEY_LOCAL_MACHINE\\%2 es de tipo %3 y no "
      "un texto de tipo REG_SZ, así que no se ha eliminado nada de lo que indicaría.",
      "O valor \"%1\" do registro da instalação HKEY_LOCAL_MACHINE\\%2 é do tipo %3 e não um "
      "texto do tipo REG_SZ, por isso nada do que ele indicaria foi excluído."}},
    {Text::kRecordNamesNoFolder,
     {"The value \"%1\" of the installation record HKEY_LOCAL_MACHINE\\%2 is empty: it names no "
      "scenery folder, so no file was deleted.",
      "Il valore \"%1\" della registrazione dell'installazione HKEY_LOCAL_MACHINE\\%2 è vuoto: "
      "non indica alcuna cartella dello scenario, quindi non è stato eliminato alcun file.",
      "La valeur \"%1\" de l'enregistrement de l'installation HKEY_LOCAL_MACHINE\\%2 est vide : "
      "elle ne désigne aucun dossier de scène ; aucun fichier n'a donc été supprimé.",
      "Der Wert \"%1\" des Installationsvermerks HKEY_LOCAL_MACHINE\\%2 ist leer: Er bezeichnet "
      "keinen Szenerieordner, daher wurde keine Datei gelöscht.",
      "De waarde \"%1\" van de vastlegging van de installatie HKEY_LOCAL_MACHINE\\%2 is leeg: "
      "die duidt geen scenerymap aan, dus er is geen bestand verwijderd.",
      "El valor \"%1\" del registro de la instalación HKEY_LOCAL_MACHINE\\%2 está vacío: no "
      "indica ninguna carpeta del escenario, así que no se ha eliminado ningún archivo.",
      "O valor \"%1\" do registro da instalação HKEY_LOCAL_MACHINE\\%2 está vazio: não indica "
      "nenhuma pasta do cenário, por isso nenhum arquivo foi excluído."}},
    {Text::kReasonLinkAt,
     {"%1 is a link to another place (a symbolic link, a junction or a mount point), which the "
      "program does not write or delete through",
      "%1 è un collegamento a un'altra posizione (un collegamento simbolico, una giunzione o un "
      "punto di montaggio), attraverso il quale il programma non scrive né elimina",
      "%1 est un lien vers un autre emplacement (un lien symbolique, une jonction ou un point de "
      "montage), à travers lequel le programme n'écrit et ne supprime rien",
      "%1 ist eine Verknüpfung an einen anderen Ort (symbolische Verknüpfung, "
      "Verzeichnisverbindung oder Bereitstellungspunkt), über die das Programm weder schreibt "
      "noch löscht",
      "%1 is een koppeling naar een andere plaats (een symbolische koppeling, een verbindingspunt "
      "of een koppelpunt), en via koppelingen schrijft of verwijdert het programma niets",
      "%1 es un vínculo a otro lugar (un vínculo simbólico, una unión o un punto de montaje), a "
      "través del cual el programa no escribe ni elimina",
      "%1 é um link para outro local (um link simbólico, uma junção ou um ponto de montagem), "
      "através do qual o programa não grava nem exclui"}},
    {Text::kInstallStoppedAtLink,
     {"The installation could not be completed: %1.\rIts installation log %2 now lies behind %3, "
      "a link to another place, so nothing was put back through it. The program will try again "
      "when it is next started.",
      "Impossibile completare l'installazione: %1.\rIl suo log di installazione %2 ora si trova "
      "dietro %3, un collegamento a un'altra posizione, quindi attraverso di esso non è stato "
      "ripristinato nulla. Il programma riproverà al prossimo avvio.",
      "L'installation n'a pas pu être achevée : %1.\rSon journal d'installation %2 se trouve "
      "désormais derrière %3, un lien vers un autre emplacement ; rien n'a donc été rétabli à "
      "travers lui. Le programme réessaiera à son prochain démarrage.",
      "Die Installation konnte nicht abgeschlossen werden: %1.\rIhr Installationsprotokoll %2 "
      "liegt jetzt hinter %3, einer Verknüpfung an einen anderen Ort, daher wurde darüber nichts "
      "wiederhergestellt. Das Programm versucht es beim nächsten Start erneut.",
      "De installatie kon niet worden voltooid: %1.\rHet installatielogboek %2 ligt nu achter "
      "%3, een koppeling naar een andere plaats, dus er is daarlangs niets teruggezet. Het "
      "programma probeert het opnieuw bij de volgende start.",
      "No se pudo completar la instalación: %1.\rSu registro de instalación %2 está ahora detrás "
      "de %3, un vínculo a otro lugar, así que no se ha restablecido nada a través de él. El "
      "programa lo intentará de nuevo la próxima vez que se inicie.",
      "Não foi possível concluir a instalação: %1.\rO log de instalação %2 agora está atrás de "
      "%3, um link para outro local, por isso nada foi restaurado através dele. O programa "
      "tentará novamente na próxima vez que for iniciado."}},
    {Text::kListBackupNotWritten,
     {"a copy of the scenery list %1 could not be written to %2",
      "non è stato possibile scrivere una copia dell'elenco degli scenari %1 in %2",
      "une copie de la liste des scènes %1 n'a pas pu être écrite dans %2",
      "eine Kopie der Szenerieliste %1 konnte nicht nach %2 geschrieben werden",
      "een kopie van de scenerylijst %1 kon niet naar %2 worden geschreven",
      "no se pudo escribir una copia de la lista de escenarios %1 en %2",
      "não foi possível gravar uma cópia da lista de cenários %1 em %2"}},
    {Text::kCopyArgumentRefused,
     {"The copy of the program with administrator rights refuses \"%1\" from its command line: "
      "the program does not write it so. Nothing was changed.",
      "La copia del programma con i diritti di amministratore rifiuta \"%1\" della sua riga di "
      "comando: il programma non la scrive così. Non è stato modificato nulla.",
      "La copie du programme avec les droits d'administrateur refuse \"%1\" de sa ligne de "
      "commande : le programme ne l'écrit pas ainsi. Rien n'a été modifié.",
      "Die Kopie des Programms mit Administratorrechten weist \"%1\" aus ihrer Befehlszeile "
      "zurück: So schreibt das Programm sie nicht. Es wurde nichts geändert.",
      "De kopie van het programma met beheerdersrechten weigert \"%1\" uit haar opdrachtregel: "
      "zo schrijft het programma die niet. Er is niets gewijzigd.",
      "La copia del programa con derechos de administrador rechaza \"%1\" de su línea de "
      "comandos: el programa no la escribe así. No se ha cambiado nada.",
      "A cópia do programa com direitos de administrador recusa \"%1\" da sua linha de "
      "comandos: o programa não a escreve assim. Nada foi alterado."}},
    {Text::kLogCopyInterrupted,
     {"The copy of the program with administrator rights ended without saying how its work "
      "ended (exit code %1).",
      "La copia del programma con i diritti di amministratore è terminata senza dire come è "
      "finito il suo lavoro (codice di uscita %1).",
      "La copie du programme avec les droits d'administrateur s'est arrêtée sans dire comment "
      "son travail s'est terminé (code de sortie %1).",
      "Die Kopie des Programms mit Administratorrechten endete, ohne zu sagen, wie ihre Arbeit "
      "ausging (Exit-Code %1).",
      "De kopie van het programma met beheerdersrechten stopte zonder te melden hoe haar werk "
      "afliep (afsluitcode %1).",
      "La copia del programa con derechos de administrador terminó sin decir cómo acabó su "
      "trabajo (código de salida %1).",
      "A cópia do programa com direitos de administrador terminou sem dizer como acabou o seu "
      "trabalho (código de saída %1)."}},
    {Text::kCopyEndedNothingLeft,
     {"The work with administrator rights was interrupted: the copy of the program that did it "
      "ended before it was done. Nothing of that work is left changed.",
      "Il lavoro con i diritti di amministratore è stato interrotto: la copia del programma che "
      "lo svolgeva è terminata prima di finirlo. Nulla di quel lavoro è rimasto modificato.",
      "Le travail avec les droits d'administrateur a été interrompu : la copie du programme qui "
      "le faisait s'est arrêtée avant de l'achever. Rien de ce travail n'est resté modifié.",
      "Die Arbeit mit Administratorrechten wurde unterbrochen: Die Kopie des Programms, die sie "
      "ausführte, endete, bevor sie fertig war. Von dieser Arbeit ist nichts geändert geblieben.",
      "Het werk met beheerdersrechten is onderbroken: de kopie van het programma die het "
      "uitvoerde, stopte voordat het klaar was. Van dat werk is niets gewijzigd gebleven.",
      "El trabajo con derechos de administrador se interrumpió: la copia del programa que lo "
      "hacía terminó antes de acabarlo. Nada de ese trabajo ha quedado cambiado.",
      "O trabalho com direitos de administrador foi interrompido: a cópia do programa que o "
      "fazia terminou antes de o concluir. Nada desse trabalho ficou alterado."}},
    {Text::kCopyEndedWorkWaits,
     {"Work of the program on %1 was interrupted, and it could not be put back now. The program "
      "will put it back when it is next started.",
      "Un'operazione del programma su %1 è stata interrotta e ora non è stato possibile "
      "annullarla. Il programma la annullerà al prossimo avvio.",
      "Une opération du programme sur %1 a été interrompue et n'a pas pu être annulée pour "
      "l'instant. Le programme l'annulera à son prochain démarrage.",
      "Ein Vorgang des Programms an %1 wurde unterbrochen und konnte jetzt nicht rückgängig "
      "gemacht werden. Das Programm macht ihn beim nächsten Start rückgängig.",
      "Een bewerking van het programma aan %1 is onderbroken en kon nu niet worden teruggezet. "
      "Het programma zet die bij de volgende start terug.",
      "Una operación del programa sobre %1 se interrumpió y no se ha podido restablecer ahora. "
      "El programa la restablecerá en su próximo inicio.",
      "Uma operação do programa sobre %1 foi interrompida e não foi possível restaurá-la agora. "
      "O programa irá restaurá-la no próximo início."}},
    {Text::kLogArgumentIgnored,
     {"Not a switch of the program, left alone: %1", "Non è un'opzione del programma, ignorato: %1",
      "Pas une option du programme, ignoré : %1", "Kein Schalter des Programms, übergangen: %1",
      "Geen schakelaar van het programma, genegeerd: %1",
      "No es una opción del programa, ignorado: %1", "Não é uma opção do programa, ignorado: %1"}},
    {Text::kDestinationNotUsable,
     {"The scenery cannot be installed in %1: the folder must be named by its full path on a "
      "drive of this computer, each of its names of at most 255 characters, and end in \\Orvanne.",
      "Lo scenario non può essere installato in %1: la cartella deve essere indicata con il suo "
      "percorso completo su un'unità di questo computer, con nomi di al massimo 255 caratteri, e "
      "terminare con \\Orvanne.",
      "La scène ne peut pas être installée dans %1 : le dossier doit être désigné par son chemin "
      "complet sur un lecteur de cet ordinateur, chacun de ses noms de 255 caractères au plus, et "
      "se terminer par "
      "\\Orvanne.",
      "Die Szenerie kann nicht in %1 installiert werden: Der Ordner muss mit seinem vollständigen "
      "Pfad auf einem Laufwerk dieses Computers angegeben sein, jeder Name darin mit höchstens 255 "
      "Zeichen, und "
      "auf \\Orvanne enden.",
      "De scenery kan niet worden geïnstalleerd in %1: de map moet met haar volledige pad op een "
      "station van deze computer zijn aangegeven, elke naam erin van ten hoogste 255 tekens, en op "
      "\\Orvanne "
      "eindigen.",
      "El escenario no se puede instalar en %1: la carpeta debe indicarse con su ruta completa "
      "en una unidad de este equipo, con nombres de 255 caracteres como máximo, y terminar en "
      "\\Orvanne.",
      "O cenário não pode ser instalado em %1: a pasta tem de ser indicada pelo seu caminho "
      "completo numa unidade deste computador, com nomes de no máximo 255 caracteres, e terminar "
      "em "
      "\\Orvanne."}},

};

constexpr std::size_t kTextCount = static_cast<std::size_t>(Text::kCount);
static_assert(std::size(kRows) == kTextCount, "every text has one row");

constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    if (static_cast<std::size_t>(kRows[i].text) != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "the rows follow the order of Text");

}  // namespace

const char* ProgramTextSource(Text text, int language) {
  const auto index = static_cast<std::size_t>(text);
  if (index >= kTextCount || language < 0 || language >= kProgramTextLanguages) return nullptr;
  return kRows[index].words[static_cast<std::size_t>(language)];
}

std::string ProgramText(Text text, int language) { return ProgramText(text, language, {}); }

namespace {

// The places that hold a name, text by text; the texts not named here have
// none.
struct Names {
  Text text;
  const char* places;
};

constexpr Names kNames[] = {
    {Text::kFileNotUsable, "1"},
    {Text::kStepCopy, "12"},
    {Text::kStepClearAttributes, "1"},
    {Text::kStepCreateFolder, "1"},
    {Text::kStepPatch, "12"},
    {Text::kListGone, "1"},
    {Text::kListNotTaken, "1"},
    {Text::kListNotWritten, "1"},
    {Text::kSimulatorNotStarted, "1"},
    {Text::kListCannotBeHandled, "1"},
    {Text::kFileNotDeleted, "1"},
    {Text::kFilesNotLookedUp, "1"},
    {Text::kFolderNotRemoved, "1"},
    {Text::kFolderStillHoldsFiles, "1"},
    {Text::kSceneryFolderNotBelowRoot, "1"},
    {Text::kSceneryFolderIsSimulators, "1"},
    {Text::kSimulatorFolderNotFull, "1"},
    {Text::kPackageFolderMissing, "1"},
    {Text::kPackageFolderUnreadable, "1"},
    {Text::kListStillNames, "12"},
    {Text::kStepBegin, "1"},
    {Text::kStepLog, "1"},
    {Text::kLinkRefused, "1"},
    {Text::kUndoNotDeleted, "1"},
    {Text::kUndoNotPutBack, "13"},
    {Text::kUndoFolderNotRemoved, "1"},
    {Text::kUndoLogUnreadable, "1"},
    {Text::kLinkLeft, "1"},
    {Text::kNotMadeByInstall, "1"},
    {Text::kPatchChanged, "12"},
    {Text::kUninstallNoLog, "1"},
    {Text::kUninstallLogChanged, "1"},
    {Text::kLogRefused, "1"},
    {Text::kLogWhyOutside, "2"},
    {Text::kLogTailNotWritten, "1"},
    {Text::kFolderNotInCodePage, "1"},
    {Text::kChangedLeft, "1"},
    {Text::kChangedLeftBackupKept, "12"},
    {Text::kRemovedListEntry, "1"},
    {Text::kNoFileDeleted, "1"},
    {Text::kListStillNamesBecause, "12"},
    {Text::kFolderHolds, "1"},
    {Text::kRecoveredInstallLogGone, "2"},
    {Text::kRecoveredSeasonLogGone, "1"},
    {Text::kRecoveredUninstallLogGone, "2"},
    {Text::kNoFileDeletedInSimulator, "12"},
    {Text::kNoFileDeletedNoFolderInSimulator, "1"},
    {Text::kReasonLinkAt, "1"},
    {Text::kInstallStoppedAtLink, "23"},
    {Text::kListBackupNotWritten, "12"},
    {Text::kBackupChangedNotPutBack, "12"},
    {Text::kCopyArgumentRefused, "1"},
    {Text::kLogArgumentIgnored, "1"},
    {Text::kDestinationNotUsable, "1"},
};

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Where the character `count` characters into `text` starts.
std::size_t ByteOfCharacter(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (StartsCharacter(text[at]) && seen++ == count) return at;
  }
  return at;
}

}  // namespace

const char* NamePlaces(Text text) {
  for (const Names& names : kNames) {
    if (names.text == text) return names.places;
  }
  return "";
}

std::string ShortenedInMiddle(std::string_view text, std::size_t most) {
  const auto characters = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char byte) { return StartsCharacter(byte); }));
  if (characters <= most || most < 3) return std::string(text);
  // The ellipsis counts as one of them; the end keeps the half that is left.
  const std::size_t head = (most - 1) / 2;
  const std::size_t tail = most - 1 - head;
  return std::string(text.substr(0, ByteOfCharacter(text, head))) + "\xE2\x80\xA6" +
         std::string(text.substr(ByteOfCharacter(text, characters - tail)));
}

std::string ProgramText(Text text, int language, std::initializer_list<std::string_view> args) {
  const char* source = ProgramTextSource(text, language);
  if (source == nullptr) source = ProgramTextSource(text, 0);
  if (source == nullptr) return {};
  const std::string_view words = source;
  const std::string_view names = NamePlaces(text);
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == '%' && i + 1 < words.size() && words[i + 1] >= '1' && words[i + 1] <= '9') {
      const auto place = static_cast<std::size_t>(words[i + 1] - '1');
      if (place < args.size()) {
        const std::string_view arg = *(args.begin() + place);
        out += names.find(words[i + 1]) == std::string_view::npos
                   ? std::string(arg)
                   : ShortenedInMiddle(arg, kLongestShownName);
      }
      ++i;
    } else {
      out += words[i];
    }
  }
  return out;
}

}  // namespace tolmarin::texts
