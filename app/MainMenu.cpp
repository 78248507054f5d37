/*
 * Holds the main menu as one static tree of nested entries and derives from it what the shell
 * needs: the menu template, the status and tool tip texts, the command ids in menu order and the
 * command categories of the customisation sheet. The tree and the string table built from it are
 * each made on first use and then only read. RegisterShellResources hands the menu, the toolbar
 * layouts and a text lookup to the resource functions. The toolbar layouts are written by hand as
 * id lists, while the category lists are collected from the tree by menu title, so a title changed
 * in the tree has to be changed there too.
 */
#include "app/MainMenu.h"

#include "app/toolbars/ShortcutManager.h"
#include "platform/StringTable.h"

#include <functional>
#include <map>
#include <set>

namespace {

// One entry of the tree as written below: a command (id, text, status text), a separator
// (id 0) or a sub-menu (items).
struct ENTRY {
    // Decides the kind of entry: 0 is a separator, ID_POPUP_COMMAND a sub-menu, and other values a
    // command. The walkers below test this field and never look at whether items is empty, so a
    // command must not be given either of the two reserved values.
    unsigned id = 0;
    // A bare pointer that is not copied, so the text must live as long as the static tree; the
    // string literals below do. An '&' marks the access key and is part of the text wherever it is
    // compared.
    const char* text = "";
    // For a command, the status bar sentence, a newline and then the short tool tip, as in "Alan
    // hesaplar.\nAlan". Null for sub-menus and separators, which is why CollectStrings tests it
    // before making a std::string from it.
    const char* status = nullptr;
    // A vector of the type still being defined, which std::vector permits from C++17 on. It gives
    // the tree its nesting to any depth.
    std::vector<ENTRY> items;
};

// Builds a leaf: items stays empty, so recursion over the tree ends here.
ENTRY C(unsigned id, const char* text, const char* status) { return {id, text, status, {}}; }
// Builds a sub-menu and gives it ID_POPUP_COMMAND, the mark by which CollectStrings and
// MenuCommands know to descend. All sub-menus share this id, so it cannot serve to tell one from
// another; top-level menus are told apart by their text.
ENTRY P(const char* text, std::vector<ENTRY> items) { return {ID_POPUP_COMMAND, text, nullptr, std::move(items)}; }
// A default-built entry, so its id is 0. Each use in the tree puts in a copy, and one constant
// serves all menus.
const ENTRY SEP{};

// Returns the one shared tree. The reference stays valid until the program ends, and callers only
// read it, so pointers to its texts may be kept.
const std::vector<ENTRY>& Tree()
{
    // Built once, on the first call. The order written here is the order of the menu, of
    // MenuCommandIds and of the customisation categories, so moving an entry changes all three.
    // Commands added here need a nonzero id of their own; if an id is repeated with a different
    // status text, only the first text is kept.
    static const std::vector<ENTRY> tree = {
        P("&Proje", {
            C(11290, "&Yeni Proje", "Yeni bir proje başlatır.\nYeni Proje"),
            C(11300, "&Proje Yükle", "Diskteki bir projeyi açar.\nProje Yükle"),
            C(11310, "P&rojeyi Kapat", "Açık projeyi kapatır.\nProjeyi Kapat"),
            C(11320, "Projeyi &Kaydet", "Projeyi kaydeder.\nProjeyi Kaydet"),
            C(11330, "Projeyi Yeni &İsimle Kaydet", "Projeyi yeni bir isimle kaydeder.\nYeni İsimle Kaydet"),
            SEP,
            C(11650, "GPD Y&ükle", "Genel proje datası dosyasından proje yükler.\nGPD Yükle"),
            C(11660, "GPD Kayde&t", "Projeyi genel proje datası dosyasına yazar.\nGPD Kaydet"),
            C(11680, "&Eski Sürüm Projesi Oku", "Önceki sürümün proje dosyalarını okur.\nEski Sürüm Projesi"),
            SEP,
            C(11470, "&Ayarları Yükle", "Ayarları bir ayar dosyasından yükler.\nAyarları Yükle"),
            C(11480, "Ayar&ları Kaydet", "Ayarları bir ayar dosyasına kaydeder.\nAyarları Kaydet"),
            SEP,
            C(11450, "&BMP Yükle", "Bir BMP dosyasını resim penceresinde açar.\nBMP Yükle"),
            C(11440, "B&MP Kaydet", "Aktif resim penceresini BMP dosyası olarak kaydeder.\nBMP Kaydet"),
            C(11630, "Ye&ni 2D Çizim Penceresi", "Boş bir 2D çizim penceresi açar.\nYeni 2D Çizim"),
            C(11190, "&DXF Olarak Kaydet", "Aktif çizimi DXF dosyası olarak kaydeder.\nDXF Kaydet"),
            C(11590, "2 B&oyuta Aktar", "Aktif çizimi yeni bir 2D çizim penceresine aktarır.\n2 Boyuta Aktar"),
            SEP,
            C(13170, "Çi&zdir", "Aktif çizimi çizdirir.\nÇizdir"),
            SEP,
            C(ID_APP_EXIT, "&Çıkış", "Programdan çıkar.\nÇıkış"),
        }),
        P("&Bildirim", {
            C(11420, "&Proje Genel", "Projenin genel bilgilerini düzenler.\nProje Genel"),
            C(11240, "&Kat Genel Ayarları", "Katları ve kat yüksekliklerini düzenler.\nKat Genel Ayarları"),
            C(11150, "Pro&je Çizimleri", "Projenin çizimlerini listeler.\nProje Çizimleri"),
            SEP,
            C(12650, "Aks &Sınırı", "Aksların çizileceği sınırı belirler.\nAks Sınırı"),
            C(12660, "K&ontur Çizgileri", "Çizimin konturlarını belirler.\nKontur Tanımla"),
            C(13150, "Çizim Sı&nırları", "Çizim sınırlarını belirler.\nÇizim Sınırları"),
        }),
        P("&Destek", {
            C(13600, "U&ndo", "Son işlemi geri alır.\nUndo"),
            C(13610, "Re&do", "Geri alınan işlemi yineler.\nRedo"),
            C(11540, "L&okal Undo", "Çalışan komutun son adımını geri alır.\nLokal Undo"),
            SEP,
            C(11210, "&Hepsini seç", "Bütün objeleri seçer.\nHepsini Seç"),
            C(11220, "H&içbirisini Seçme", "Seçimi kaldırır.\nHiçbirisini Seçme"),
            C(11230, "&Seçimi Ters Çevir", "Seçili objeleri bırakır, diğerlerini seçer.\nSeçimi Ters Çevir"),
            SEP,
            P("Ya&kalama", {
                C(11250, "&Orta Nokta", "Orta nokta yakalamasını açar veya kapatır.\nOrta Nokta"),
                C(11280, "&En Yakın Nokta", "En yakın nokta yakalamasını açar veya kapatır.\nEn Yakın Nokta"),
                C(11260, "U&ç Nokta", "Uç nokta yakalamasını açar veya kapatır.\nUç Nokta"),
                C(11270, "&Kesişim", "Kesişim yakalamasını açar veya kapatır.\nKesişim"),
            }),
            P("Re&ferans", {
                C(13450, "&Dik", "Bir çizgiye dik referans alır.\nDik Referans"),
                C(13460, "&Paralel", "Bir çizgiye paralel referans alır.\nParalel Referans"),
            }),
            C(13060, "&Lokal Nokta Tanımla", "Lokal koordinatların başlangıç noktasını tanımlar.\nLokal Nokta"),
            P("Çizim &Yardımcıları", {
                C(11160, "&Ortho", "Dik çizim modunu açar veya kapatır.\nOrtho"),
                C(11170, "&Izgaraya Kilitlen", "Izgaraya kilitlenmeyi açar veya kapatır.\nIzgaraya Kilitlen"),
                C(11180, "I&zgara", "Izgarayı gösterir veya saklar.\nIzgara"),
                C(11340, "&D.N. Kilitlen", "Düğüm noktalarına kilitlenmeyi açar veya kapatır.\nD.N. Kilitlen"),
                C(11350, "&Gelişmiş Yakalama", "Gelişmiş yakalamayı açar veya kapatır.\nGelişmiş Yakalama"),
            }),
            SEP,
            C(13650, "&Alan", "Alan hesaplar.\nAlan"),
            C(13660, "&Uzaklık", "Uzaklık hesaplar.\nUzaklık"),
            C(40012, "Obj&e Bilgisi Al", "Bir objenin bilgilerini gösterir.\nObje Bilgisi"),
            C(13800, "Ob&je Bul", "Bir objeyi ismine göre arar.\nObje Bul"),
            C(13740, "Obje Adlandı&r", "Objeleri adlandırır.\nObje Adlandır"),
            C(13070, "Objeden Ayarlar&ı Al", "Bir objenin ayarlarını varsayılan ayarlar yapar.\nObjeden Ayarları Al"),
            SEP,
            C(13680, "Geo&metri Kontrolü", "Geometri kontrolü.\nGeometri Kontrolü"),
            C(13690, "&Boş Düğüm Noktalarını Sil", "Hiçbir objeye bağlı olmayan düğüm noktalarını siler.\nBoş Düğüm Noktaları"),
            C(13980, "Kon&tur Hesapla", "Kontur hesaplar.\nKontur Hesapla"),
            SEP,
            C(11380, "Kalı&p Planı Modu", "Mimari plan ile kalıp planı arasında geçiş yapar.\nKalıp Planı Modu"),
            C(14340, "Eski&z", "Eskiz modunu açar veya kapatır.\nEskiz"),
        }),
        P("&Oluştur", {
            C(12490, "&Kopyala", "Seçilen objeleri kopyalar.\nKopyala"),
            C(12540, "&Yapıştır", "Kopyalanan objeleri yapıştırır.\nYapıştır"),
            C(12500, "&Hızlı Kopyala", "Objeleri katlar arasında kopyalar.\nHızlı Kopyala"),
            C(12530, "&Dosyaya Kopyala", "Seçilen objeleri bir dosyaya kopyalar.\nDosyaya Kopyala"),
            C(12550, "Dosy&adan Yapıştır", "Bir dosyadaki objeleri yapıştırır.\nDosyadan Yapıştır"),
            C(12510, "Kontur Ko&pyala", "Kontur çizgilerini kopyalar.\nKontur Kopyala"),
            C(12520, "Ko&ntur Yapıştır", "Kopyalanan konturu yapıştırır.\nKontur Yapıştır"),
            SEP,
            C(13670, "K&lonla", "Seçilen objelerin kopyalarını yerleştirir.\nKlonla"),
            C(13090, "Obje &Çoğalt", "Seçilen objeleri dizi halinde çoğaltır.\nObje Çoğalt"),
            C(13220, "&Offset", "Bir objenin paralelini çizer.\nOffset"),
            C(14362, "&Teğet", "İki objeye teğet çizer.\nTeğet"),
            C(13700, "O&bje Parçala", "Objeleri çizgilere ayırır.\nObje Parçala"),
            SEP,
            C(13790, "Ak&s Tanımla", "Aks tanımlar.\nAks Tanımla"),
            C(13780, "Te&xt Import", "Bir metin dosyasını yazı olarak alır.\nText Import"),
            C(13730, "&Metraj", "Mimari Metraj.\nMetraj"),
        }),
        P("&Çiz", {
            P("D&uvar", {
                C(14100, "&Duvar", "Duvar çizer.\nDuvar"),
                C(14110, "D&örtgen Duvar", "Dörtgen duvar çizer.\nDörtgen Duvar"),
            }),
            C(12590, "&Aks", "Aks çizer.\nAks"),
            P("K&olon", {
                C(12820, "&Dikdörtgen Kolon", "Dikdörtgen kolon yerleştirir.\nDikdörtgen Kolon"),
                C(12830, "&Poligon Kolon", "Poligon kolon yerleştirir.\nPoligon Kolon"),
                C(12840, "D&aire Kolon", "Daire kolon yerleştirir.\nDaire Kolon"),
            }),
            C(12900, "K&iriş", "Kiriş çizer.\nKiriş"),
            C(13810, "&Panel", "Panel çizer.\nPanel"),
            C(14170, "&Bağ Kirişi", "Bağ kirişi çizer.\nBağ Kirişi"),
            P("Dö&şeme", {
                C(12570, "&Döşeme", "Döşeme çizer.\nDöşeme"),
                C(13110, "D&öşeme Boşluğu", "Döşeme boşluğu çizer.\nDöşeme Boşluğu"),
                C(14350, "Dö&şeme Kenarı", "Döşeme kenarı çizer.\nDöşeme Kenarı"),
                C(13580, "&Nervüre Dönüştür", "Döşemeyi nervürlü döşemeye dönüştürür.\nNervüre Dönüştür"),
                C(13590, "&Kasede Dönüştür", "Döşemeyi kasetli döşemeye dönüştürür.\nKasede Dönüştür"),
            }),
            C(12680, "S&ürekli Temel", "Sürekli temel çizer.\nTemel"),
            C(12710, "T&ekil Temel", "Tekil temel yerleştirir.\nTekil Temel"),
            C(12770, "&Kapı/Pencere", "Kapı veya pencere yerleştirir.\nKapı/Pencere"),
            C(13830, "&Merdiven", "Merdiven çizer.\nMerdiven"),
            C(14050, "&Çatı", "Çatı çizer.\nÇatı"),
            C(14070, "Çat&ı Yüzeyi", "Çatı yüzeyi çizer.\nÇatı Yüzeyi"),
            SEP,
            P("Çiz&gi", {
                C(12560, "&Tek Çizgi", "Tek çizgi çizer.\nTek Çizgi"),
                C(12930, "&Sürekli Çizgi", "Arka arkaya çizgi çizer.\nSürekli Çizgi"),
                C(12940, "&Dörtgen Çizgi", "Dörtgen çizer.\nDörtgen Çizgi"),
            }),
            C(12950, "Çembe&r", "Çember çizer.\nÇember"),
            P("&Yay", {
                C(12960, "&Merkez-yarıçap-açılar", "Merkezi, yarıçapı ve açıları verilen yay çizer.\nYay"),
                C(12970, "&3 Noktadan", "Üç noktadan geçen yay çizer.\nYay-3 Noktadan"),
            }),
            P("E&ğri", {
                C(13990, "&Bezier", "Bezier eğrisi çizer.\nBezier"),
                C(14000, "&NURBS", "NURBS eğrisi çizer.\nNURBS"),
                C(14010, "&Kapalı Bezier", "Kapalı Bezier eğrisi çizer.\nKapalı Bezier"),
                C(14020, "K&apalı NURBS", "Kapalı NURBS eğrisi çizer.\nKapalı NURBS"),
                C(14330, "&Serbest Çizgi", "Serbest el ile çizgi çizer.\nSerbest Çizgi"),
            }),
            C(12980, "Ya&zı", "Yazı yazar.\nYazı"),
            P("&Tarama", {
                C(13420, "&Parametrik Tarama", "Parametrik tarama yapar.\nParametrik Tarama"),
                C(13400, "&Tanımlı Tarama", "Tanımlı tarama yapar.\nTanımlı Tarama"),
                C(13430, "&Bitmap Tarama", "Bitmap ile tarama yapar.\nBitmap Tarama"),
            }),
            P("Ölçülen&dirme", {
                C(13270, "&İç Ölçülendirme", "İç ölçülendirme çizer.\nİç Ölçülendirme"),
                C(13290, "&Dış Ölçülendirme", "Dış ölçülendirme çizer.\nDış Ölçülendirme"),
                C(13300, "&Serbest Ölçülendirme", "Serbest ölçülendirme çizer.\nSerbest Ölçülendirme"),
                C(13310, "&Kesişim Ölçülendirme", "Kesişen objeler arasını ölçülendirir.\nKesişim Ölçülendirme"),
                C(12760, "K&ot Ölçülendirme", "Kot ölçüsü koyar.\nKot Ölçülendirme"),
                C(13380, "Kesit Ko&t", "Kesitte kot ölçüsü koyar.\nKesit Kot"),
                C(12780, "&Etiket", "Etiket koyar.\nEtiket"),
            }),
            SEP,
            C(13710, "B&itmap", "Çizime resim yerleştirir.\nBitmap"),
            C(12990, "Kütüp&hane", "Kütüphane objesi çizer.\nKütüphane"),
            C(13330, "Ke&sit", "Kesit hattı çizer.\nKesit"),
        }),
        P("D&eğiştir", {
            C(13260, "&Sil", "Seçilen objeleri siler.\nSil"),
            C(13190, "&Taşı", "Seçilen objeleri taşır.\nTaşı"),
            C(13180, "&Döndür", "Seçilen objeleri döndürür.\nDöndür"),
            C(13230, "S&imetri", "Seçilen objelerin simetriğini alır.\nSimetri"),
            P("Ölç&ekle", {
                C(13760, "Ö&lçekle", "Seçilen objeleri ölçekler.\nÖlçekle"),
                C(13770, "Ölçekle (&Referans)", "Seçilen objeleri bir referans uzunluğa göre ölçekler.\nÖlçekle (Referans)"),
            }),
            C(13200, "T&rim", "Objeleri bir sınıra göre keser.\nTrim"),
            C(13210, "&Uzat", "Objeleri bir sınıra kadar uzatır.\nUzat"),
            C(13940, "&Break", "Bir objeyi iki noktası arasından böler.\nBreak"),
            C(13950, "&Fillet", "İki objeyi yay ile birleştirir.\nFillet"),
            C(13960, "&Chamfer", "İki objenin köşesini pahlar.\nChamfer"),
            SEP,
            C(13470, "&Genel Obje Edit", "Obje edit.\nObje Edit"),
            C(14290, "Ob&je Katmanı Değiştir", "Seçilen objelerin katmanını değiştirir.\nKatman Değiştir"),
            C(12480, "&Yazı Değiştir", "Bir yazıyı değiştirir.\nYazı Değiştir"),
            C(12610, "Dü&ğüm Noktası Taşı", "Düğüm noktalarını taşır.\nDüğüm Noktası Taşı"),
            C(12640, "Düğüm &Noktası Döndür", "Düğüm noktalarını döndürür.\nDüğüm Noktası Döndür"),
            C(12620, "U&ç Noktası Edit", "Objelerin uç noktalarını değiştirir.\nUç Noktası Edit"),
            C(12630, "&Obje Trim Yöntemi", "Objelerin kesişimde nasıl kesileceğini belirler.\nObje Trim Yöntemi"),
            SEP,
            P("Duv&ar", {
                C(14130, "Duvar &Uzat - Böl", "Duvarı uzatır veya böler.\nDuvar Uzat - Böl"),
                C(14140, "Duvar &Edit", "Duvarı değiştirir.\nDuvar Edit"),
                C(14150, "&Kesişen Duvarları Böl", "Kesişen duvarları kesişim noktalarında böler.\nKesişen Duvarları Böl"),
            }),
            P("&Kolon", {
                C(14260, "Kolon &Trimle", "Kolon kenarlarını aks veya kiriş ile trimler.\nKolon Trimle"),
                C(11640, "K&olon Boyutları", "Kolon boyutlarını değiştirir.\nKolon Boyutları"),
                C(11620, "Poli&gon Kolona Dönüştür", "Seçilen kapalı çizgiyi poligon kolona dönüştürür.\nPoligon Kolona Dönüştür"),
            }),
            P("D&öşeme", {
                C(14030, "D&öşeme Yazısı Taşı", "Döşeme yazısı taşır.\nDöşeme Yazısı Taşı"),
            }),
            P("&Merdiven", {
                C(13850, "Merdiven &Parametrelerini Değiştir", "Merdivenin parametrelerini değiştirir.\nMerdiven Parametreleri"),
                C(13860, "Korkuluk &Sakla/Göster", "Merdiven korkuluğunu saklar veya gösterir.\nKorkuluk Sakla/Göster"),
                C(13870, "Korkuluk Sayısı &Edit", "Korkuluk sayısını değiştirir.\nKorkuluk Sayısı"),
                C(13880, "Mer&diven Deformasyonu", "Merdiveni deforme eder.\nMerdiven Deformasyonu"),
                C(13890, "Merdiven &Kaydet", "Merdiveni kaydeder.\nMerdiven Kaydet"),
                C(13900, "Merd&iven Deformasyonunu İptal Et", "Merdiven deformasyonunu iptal eder.\nDeformasyonu İptal Et"),
                C(13910, "İkincil &Merdiven Deformasyonu", "İkincil merdiven deformasyonu yapar.\nİkincil Deformasyon"),
                C(13920, "İki&ncil Merdiven Deformasyonunu İptal Et", "İkincil merdiven deformasyonunu iptal eder.\nİkincil Deformasyonu İptal Et"),
            }),
            C(13930, "Kiri&ş/Temel Yönü Belirt", "Kiriş veya temellerin yönünü tanımlar.\nObje Yönü"),
            C(13750, "Sürek&li Temel Kaçıklıkları", "Sürekli temellerin kaçıklıklarını değiştirir.\nTemel Kaçıklıkları"),
            C(13530, "D&IO Açılış Açılarını Değiştir", "DIO açılış açılarını değiştirir.\nAçılış Açıları"),
            C(14040, "Çatıyı Y&üzeylere Ayır", "Çatıyı yüzeylere ayırır.\nÇatıyı Yüzeylere Ayır"),
            SEP,
            C(11490, "Du&vara Dönüştür", "Seçilen objeleri duvara dönüştürür.\nDuvara Dönüştür"),
            C(11500, "Kiri&şe Dönüştür", "Seçilen objeleri kirişe dönüştürür.\nKirişe Dönüştür"),
            C(11510, "&Panele Dönüştür", "Seçilen objeleri panele dönüştürür.\nPanele Dönüştür"),
        }),
        P("&Ayarlar", {
            C(12600, "&Genel Ayarlar", "Programın genel ayarlarını değiştirir.\nGenel Ayarlar"),
            C(13130, "&Katman Ayarları", "Katmanları düzenler.\nKatman Ayarları"),
            C(13140, "Çizim Yar&dımcıları", "Izgara ve çizim yardımcılarını ayarlar.\nÇizim Yardımcıları"),
            C(13570, "Kale&m Kalınlıkları", "Renklerin kalem kalınlıklarını ayarlar.\nKalem Kalınlıkları"),
            C(13410, "Ayarları İlk &Haline Getir", "Bütün ayarları ilk haline getirir.\nAyarları Sıfırla"),
            SEP,
            C(14120, "D&uvar Ayarları", "Duvar ayarları.\nDuvar Ayarları"),
            C(12580, "&Aks Ayarları", "Aks ayarları.\nAks Ayarları"),
            C(12890, "K&olon Ayarları", "Kolon ayarları.\nKolon Ayarları"),
            C(12880, "&Poligon Kolon Ayarları", "Poligon kolon ayarları.\nPoligon Kolon Ayarları"),
            C(12920, "K&iriş Ayarları", "Kiriş ayarları.\nKiriş Ayarları"),
            C(13820, "Pa&nel Ayarları", "Panel ayarları.\nPanel Ayarları"),
            C(14180, "&Bağ Kirişi Ayarları", "Bağ kirişi ayarları.\nBağ Kirişi Ayarları"),
            C(13120, "Dö&şeme Ayarları", "Döşeme ayarları.\nDöşeme Ayarları"),
            C(12700, "Sür&ekli Temel Ayarları", "Sürekli temel ayarları.\nTemel Ayarları"),
            C(12750, "Teki&l Temel Ayarları", "Tekil temel ayarları.\nTekil Temel Ayarları"),
            C(12800, "Kapı / Pen&cere Ayarları", "Kapı ve pencere ayarları.\nKapı / Pencere Ayarları"),
            C(13840, "Me&rdiven Ayarları", "Merdiven ayarları.\nMerdiven Ayarları"),
            C(14060, "&Çatı Ayarları", "Çatı ayarları.\nÇatı Ayarları"),
            C(14080, "Çatı &Yüzeyi Ayarları", "Çatı yüzeyi ayarları.\nÇatı Yüzeyi Ayarları"),
            C(13000, "K&ütüphane Ayarları", "Kütüphane ayarları.\nKütüphane Ayarları"),
            SEP,
            C(13010, "Ya&zı Tipi Ayarları", "Yazı tipi ayarları.\nYazı Tipi Ayarları"),
            C(13440, "&Tarama Ayarları", "Tarama ayarları.\nTarama Ayarları"),
            P("&Ölçülendirme", {
                C(13280, "&Ölçülendirme Ayarları", "Ölçülendirme ayarları.\nÖlçülendirme Ayarları"),
                C(13320, "Kes&işim Ölçülendirme Ayarları", "Kesişim ölçülendirme ayarları.\nKesişim Ölçülendirme Ayarları"),
                C(12790, "&Kot ayarları", "Kot ölçüsü ayarları.\nKot Ayarları"),
                C(13390, "Kesit K&ot Ayarları", "Kesit kot ayarları.\nKesit Kot Ayarları"),
                C(12810, "&Etiket Ayarları", "Etiket ayarları.\nEtiket Ayarları"),
            }),
            C(13720, "Bitmap Ayarlar&ı", "Bitmap ayarları.\nBitmap Ayarları"),
        }),
        P("&Görüntü", {
            C(13020, "&Zoom Pencere", "Bir pencereyi büyütür.\nZoom Pencere"),
            C(13030, "Zoom &Çizim", "Bütün çizimi gösterir.\nZoom Çizim"),
            C(13040, "Zoom &Geri", "Önceki görüntüye döner.\nZoom Geri"),
            C(13050, "Zoom &Hepsi", "Çizim sınırlarının tamamını gösterir.\nZoom Hepsi"),
            C(14360, "Zoom &Seçim", "Seçilen objeleri gösterir.\nZoom Seçim"),
            C(13080, "&Pan", "Görüntüyü kaydırır.\nPan"),
            SEP,
            C(13100, "Yeniden &Oluştur", "Çizimi yeniden oluşturur.\nYeniden Oluştur"),
            C(11200, "&Yeniden Çiz", "Pencereyi yeniden çizer.\nYeniden Çiz"),
            C(14300, "Obje Çizim &Ayarları", "Objelerin nasıl çizileceğini ayarlar.\nObje Çizim Ayarları"),
            SEP,
            C(15000, "&Koordinat Kutusu", "Koordinat kutusunu gösterir veya saklar.\nKoordinat Kutusu"),
            C(15001, "G&enel Araç Çubuğu", "Genel araç çubuğunu gösterir veya saklar.\nGenel"),
            C(15002, "Çizi&m Araç Çubuğu", "Çizim araç çubuğunu gösterir veya saklar.\nÇizim"),
            C(15003, "&Destek Araç Çubuğu", "Destek araç çubuğunu gösterir veya saklar.\nDestek"),
            C(ID_VIEW_STATUS_BAR, "Durum Çu&buğu", "Durum çubuğunu gösterir veya saklar.\nDurum Çubuğu"),
            SEP,
            C(11700, "&Özelleştir", "Araç çubuklarını, menüyü ve kısayol tuşlarını özelleştirir.\nÖzelleştir"),
        }),
        P("&3 Boyut", {
            C(11390, "&Render", "Aktif kameradan render eder.\nRender"),
            C(11670, "&OpenGL Render", "OpenGL ile üç boyutlu görüntü açar.\nOpenGL Render"),
            C(11400, "&Perspektif", "Tel çerçeve perspektif gösterir.\nPerspektif"),
            C(11610, "Ke&sit", "Kesitleri listeler.\nKesit Görüntüle"),
            SEP,
            P("&Işık Kaynağı Tanımla", {
                C(13480, "&Noktasal", "Noktasal ışık kaynağı tanımlar.\nNoktasal Işık"),
                C(13490, "&Yönlendirilmiş", "Yönlendirilmiş ışık kaynağı tanımlar.\nYönlendirilmiş Işık"),
                C(13500, "&Spot", "Spot ışık kaynağı tanımlar.\nSpot Işık"),
            }),
            C(13540, "I&şık Kaynağı Ayarları", "Işık kaynağı ayarları.\nIşık Kaynağı Ayarları"),
            C(13510, "&Kamera Tanımla", "Kamera tanımlar.\nKamera Tanımla"),
            C(13520, "Kamera &Taşı", "Kamerayı taşır.\nKamera Taşı"),
            C(13550, "K&amera Ayarları", "Kamera ayarları.\nKamera Ayarları"),
            C(13560, "Kamera &Yolu Tanımla", "Kamera yolu tanımlar.\nKamera Yolu Tanımla"),
            C(11460, "A&nimasyon", "Kamera hareketi animasyonu hazırlar.\nAnimasyon"),
        }),
        P("Pen&cere", {
            C(ID_WINDOW_CASCADE, "&Basamakla", "Pencereleri basamaklı dizer.\nBasamakla"),
            C(ID_WINDOW_TILE, "&Yan Yana", "Pencereleri yan yana dizer.\nYan Yana"),
            C(ID_WINDOW_ARRANGE, "&Simgeleri Düzenle", "Simge durumundaki pencereleri dizer.\nSimgeleri Düzenle"),
            SEP,
            C(11430, "Hepsini &Aç", "Bütün katların pencerelerini açar.\nHepsini Aç"),
            C(12470, "&Hepsini Kapat", "Bütün pencereleri kapatır.\nHepsini Kapat"),
            C(14310, "So&nraki Pencere", "Sonraki pencereyi öne getirir.\nSonraki Pencere"),
            C(14320, "Önc&eki Pencere", "Önceki pencereyi öne getirir.\nÖnceki Pencere"),
        }),
        P("&Yardım", {
            C(14270, "&İçerik", "Yardım içeriği.\nİçerik"),
            C(14280, "&Hakkında", "Program hakkında bilgi verir.\nHakkında"),
        }),
    };
    return tree;
}

// Turns one entry and everything below it into the template type, depth first. "&Destek" for
// instance yields a template holding "Ya&kalama", which in turn holds 11250, 11280, 11260 and
// 11270.
MENU_TEMPLATE ToTemplate(const ENTRY& entry)
{
    // Only the id and the text go over. The status text has no place in the template and reaches
    // the shell through MenuCommandString instead.
    MENU_TEMPLATE out{entry.id, entry.text, {}};
    // Separators are converted like other entries, with id 0, so the children keep their number
    // and order. For a command the list is empty, the loop does nothing and the recursion stops.
    for (const ENTRY& item : entry.items)
        out.items.push_back(ToTemplate(item));
    return out;
}

// Walks the entries in menu order and adds to both outputs, which must therefore be passed in
// empty or partly filled by the same walk. The map answers lookups by id; the vector keeps the
// order, which a map sorted by id would lose.
void CollectStrings(const std::vector<ENTRY>& entries, std::map<unsigned, std::string>& strings,
                    std::vector<unsigned>& order)
{
    for (const ENTRY& entry : entries) {
        // This test comes first because a sub-menu also has a nonzero id. Its children are added
        // at the point where it stands, so the commands under "Ya&kalama" come after 11230 and
        // before 13450 of the next sub-menu.
        if (entry.id == ID_POPUP_COMMAND) {
            CollectStrings(entry.items, strings, order);
        } else if (entry.id != 0 && entry.status && !strings.count(entry.id)) {
            // Reached only for an id not yet in the map, so the first text in menu order wins and
            // the id enters the order list once. Map and list are filled together here and hold
            // the same ids at the end of the walk.
            strings[entry.id] = entry.status;
            order.push_back(entry.id);
        }
    }
}

// The texts and the order are kept side by side because they come from the same walk. After
// Strings has finished, the map holds more ids than the list: the toolbar commands are in the map
// only.
struct MENU_STRINGS {
    std::map<unsigned, std::string> strings;
    // Ids of menu commands in menu order, without duplicates.
    std::vector<unsigned> order;
};

// Gives the table of command texts, built once from Tree and the toolbar list. Tree does not call
// back into this function, so the first call may safely set up both statics, one inside the other.
const MENU_STRINGS& Strings()
{
    // A lambda called on the spot fills a local object and returns it, which lets the static
    // itself be const.
    static const MENU_STRINGS strings = [] {
        MENU_STRINGS s;
        // The menu goes first, so that its texts are already in place when the toolbar texts are
        // added and take precedence over them.
        CollectStrings(Tree(), s.strings, s.order);
        // Commands offered only on toolbars.
        const std::pair<unsigned, const char*> toolbarOnly[] = {
            {12670, "Daha önce çizilen aksa belli bir mesafede yeni bir aks çizer.\nAks Ofset"},
            {12690, "Arka arkaya sürekli temel çizer.\nTemel Kirişi"},
            {12720, "Ortalanmış tekil temel yerleştirir.\nOrtalanmış Tekil Temel"},
            {12730, "Köşeye yanaşık tekil temel yerleştirir.\nKöşeye Yanaşık Tekil Temel"},
            {12740, "Kenara yanaşık tekil temel yerleştirir.\nKenara Yanaşık Tekil Temel"},
            {12850, "Kenara yanaşık kolon yerleştirir.\nKenara Yanaşık Kolon"},
            {12860, "Köşeye yanaşık kolon yerleştirir.\nKöşeye Yanaşık Kolon"},
            {12870, "Ortalanmış kolon yerleştirir.\nOrtalanmış Kolon"},
            {12910, "Sürekli kiriş çizer.\nKiriş"},
            {13970, "Fillet ve chamfer ayarları.\nFillet/Chamfer Ayarları"},
            {13370, "Çizgi, yay, daire ve eğrilerin renk, kalınlık ve çizgi tipini ayarlar.\nİlkel Obje Ayarları"},
            {11550, "Koordinatları santimetre olarak gösterir.\nsantimetre"},
            {11560, "Koordinatları metre olarak gösterir.\nmetre"},
            {11360, "Yapıştırırken koordinat alır.\nYapıştırırken Koordinat Al"},
            {11370, "Düğüm noktalarını gösterir veya saklar.\nDüğüm Noktalarını Göster"},
            {11410, "Hızlı çizim modunu açar veya kapatır.\nHızlı Çizim Modu"},
            {11520, "Lokal Y koordinatı.\nLokal Y"},
            {11530, "Lokal X koordinatı.\nLokal X"},
            {13620, "Kapının açılış yönünü değiştirir.\nAçılış Yönü"},
            {13630, "Kapıyı karşı tarafa çevirir.\nTers Çevir"},
            {13640, "Kapıyı boyuna çevirir.\nBoyuna Çevir"},
            {14361, "Simetri alırken eski objeleri siler.\nEski Objeleri Sil"},
            {17031, "Aktif Katman\nAktif Katman"},
            {17030, "Aks offset mesafesi\nOffset"},
            {17000, "Kolon eni\nKolon eni"},
            {17010, "Kolon boyu\nKolon boyu"},
            {17020, "Çatı eğimi\nÇatı eğimi"},
            {17040, "Tekil temel eni\nTemel eni"},
            {17060, "Tekil temel boyu\nTemel boyu"},
            {17061, "Offset Uzaklığı\nOffset Uzaklığı"},
        };
        // emplace leaves an existing id untouched, so an entry here cannot replace a menu text.
        // The order list is deliberately not extended: 12670 can be looked up with
        // MenuCommandString but does not appear in MenuCommandIds.
        for (const auto& [id, text] : toolbarOnly)
            s.strings.emplace(id, text);
        return s;
    }();
    return strings;
}

} // namespace

// Builds a new template on each call, so the caller owns the result and may change it without
// touching the tree.
MENU_TEMPLATE MainMenuTemplate()
{
    MENU_TEMPLATE menu;
    // The root holds only the top-level menus, "&Proje" to "&Yardım", in tree order; ToTemplate
    // adds what lies below each.
    for (const ENTRY& entry : Tree())
        menu.items.push_back(ToTemplate(entry));
    return menu;
}

// Looks the command up among menu and toolbar texts and returns a copy of the whole text, newline
// and tool tip included. An id without a text, a separator or a sub-menu id gives an empty string,
// which the string source in RegisterShellResources uses as its sign to fall back.
std::string MenuCommandString(unsigned command)
{
    // Strings returns the same object on each call, so this iterator can be compared with the end
    // taken from a second call.
    auto it = Strings().strings.find(command);
    return it == Strings().strings.end() ? std::string() : it->second;
}

// Returns a copy of the menu-ordered list: 11290 comes first, followed by 11300. Separators,
// sub-menus and commands known only from the toolbar list are left out.
std::vector<unsigned> MenuCommandIds()
{
    return Strings().order;
}

// These ids serve twice: as toolbar ids here and as the show/hide commands in the "&Görüntü" menu.
// 15000, the coordinate box, stands next to them in the menu but has no toolbar layout and so is
// not listed.
const std::vector<int>& MainToolbarIds()
{
    static const std::vector<int> ids = {15001, 15002, 15003};
    return ids;
}

// The context toolbars, in creation order. Each id listed has a layout in RegisterShellResources,
// and the two must be kept in step. The numbering jumps from 15115 to 15118, so the list cannot be
// replaced by a counting loop.
const std::vector<int>& ObjectToolbarIds()
{
    // "Serbest Çizgi" is created before "Eskiz".
    static const std::vector<int> ids = {15100, 15101, 15102, 15103, 15104, 15105, 15106, 15107, 15108, 15109,
                                         15110, 15111, 15112, 15113, 15114, 15115, 15118, 15119, 15120, 15121,
                                         15122, 15123, 15124, 15125, 15127, 15126, 15128, 15129};
    // 15127 comes before 15126 on purpose: the first carries 14330 and the second 14340. Sorting
    // the list would reverse the creation order of those two bars.
    return ids;
}

// The ids of the customisation categories. 15013 to 15021 are filled from the menus "&Proje" to
// "&3 Boyut" in menu order, and 15022 to 15025 are registered with empty lists. "Pen&cere" and
// "&Yardım" have no category.
const std::vector<int>& CategoryToolbarIds()
{
    static const std::vector<int> ids = {15013, 15014, 15015, 15016, 15017, 15018, 15019,
                                         15020, 15021, 15022, 15023, 15024, 15025};
    return ids;
}

namespace {

// The command ids under a top-level menu, in order.
std::vector<unsigned> MenuCommands(const char* title)
{
    // Stays empty when no top-level title matches. A misspelt title thus raises no error and
    // simply gives an empty category.
    std::vector<unsigned> ids;
    // A std::function because the lambda has to call itself by name, which a lambda held in an
    // auto variable cannot do. It captures itself and ids by reference, so it must not outlive
    // this call.
    std::function<void(const std::vector<ENTRY>&)> walk = [&](const std::vector<ENTRY>& entries) {
        for (const ENTRY& e : entries) {
            // Sub-menus are flattened: their commands are added in place and the sub-menu itself
            // is dropped. Separators fall through both branches, so unlike the handwritten
            // toolbars the result contains no 0.
            if (e.id == ID_POPUP_COMMAND)
                walk(e.items);
            else if (e.id != 0)
                ids.push_back(e.id);
        }
    };
    // Compares the characters, not the pointers, and includes the '&'. "D&eğiştir" matches only
    // with the mark in that position. Sub-menus such as "&Merdiven" are not searched, as only the
    // top level is compared.
    for (const ENTRY& top : Tree())
        if (std::string(top.text) == title)
            walk(top.items);
    return ids;
}

} // namespace

// Registers the menu, the toolbar layouts and the source of command texts. In the handwritten
// layouts a 0 stands between groups of commands, as it does between groups in the menu tree. The
// same command id may appear on several bars and has one text for all of them.
void RegisterShellResources()
{
    SetMenuResource(IDR_MAINFRAME_MENU, MainMenuTemplate());

    // The three main toolbars.
    SetToolbarResource(15001, {11290, 11300, 11320, 0, 13170, 0, 12490, 12540, 13260, 0, 13600, 13610, 0,
                               13020, 13030, 13040, 13080, 13100, 0, 11700});
    // 17031 is not a menu command; its text comes from the toolbar list in Strings.
    SetToolbarResource(15002, {17031, 0, 11160, 11170, 11180, 11340, 11350, 0, 11250, 11280, 11260, 11270,
                               0, 13450, 13460, 13060});
    // Mostly one command per kind of object, with the variants left to the object toolbars. 12820
    // stands here for columns, for example, while 15103 also offers 12830 and 12840.
    SetToolbarResource(15003, {14100, 12590, 12820, 12900, 13810, 12570, 12680, 12710, 12770, 13830, 14050,
                               0, 12560, 12950, 12960, 13990, 12980, 13420, 13270, 13710, 12990, 13330});

    // The object toolbars: the context toolbars of the running commands.
    SetToolbarResource(15100, {14100, 14110, 0, 14130, 14140, 14150, 0, 14120});
    // Typical of the object bars: the drawing command, the editing commands and the settings
    // command are brought together from "&Çiz", "D&eğiştir" and "&Ayarlar". A command added to one
    // of those menus does not appear here by itself.
    SetToolbarResource(15101, {13830, 0, 13850, 13860, 13870, 13880, 13890, 13900, 13910, 13920, 0, 13840});
    // 17030 is the axis offset distance and differs from 17061, the distance on the general offset
    // bar 15128. The two ids must not be swapped.
    SetToolbarResource(15102, {12590, 13790, 12580, 17030, 12670});
    SetToolbarResource(15103, {12820, 12830, 12840, 0, 12850, 12860, 12870, 17000, 17010, 0, 12890, 12880});
    SetToolbarResource(15104, {12770, 13530, 12800, 0, 13620, 13630, 13640});
    SetToolbarResource(15105, {14050, 17020, 0, 14040, 14060});
    // 13370, the settings for lines, arcs, circles and curves, is shared with 15107, 15120, 15122
    // and 15127. It is not in the menu, so its text is found only in the toolbar list.
    SetToolbarResource(15106, {12960, 12970, 13370});
    SetToolbarResource(15107, {13990, 14000, 14010, 14020, 13370});
    SetToolbarResource(15108, {12680, 12690, 0, 13750, 12700});
    SetToolbarResource(15109, {12710, 12720, 12730, 12740, 17040, 17060, 0, 12750});
    SetToolbarResource(15110, {13420, 13400, 13430, 0, 13440});
    SetToolbarResource(15111, {12980, 12480, 0, 13010});
    SetToolbarResource(15112, {13760, 13770});
    SetToolbarResource(15113, {13950, 13960, 0, 13970});
    SetToolbarResource(15114, {13710, 0, 13720});
    SetToolbarResource(15115, {13330});
    SetToolbarResource(15118, {13480, 13490, 13500, 0, 13510, 13520, 0, 13540, 13550, 13560});
    // Neither the menu tree nor the toolbar list has a text for these two ids, so what is shown
    // for them rests on ResText alone.
    SetToolbarResource(15119, {14230, 14250});
    SetToolbarResource(15120, {12560, 12930, 12940, 13370});
    SetToolbarResource(15121, {12990, 0, 13000});
    SetToolbarResource(15122, {12950, 13370});
    SetToolbarResource(15123, {12570, 13110, 14350, 0, 13580, 13590, 14030, 0, 13120});
    // The order belongs to the bar: 13290 comes before 13270 here, whereas the menu lists 13270
    // first.
    SetToolbarResource(15124, {13290, 13270, 13300, 13310, 12780, 12760, 13380, 0, 13280, 13320, 13390, 12810, 12790});
    // 12900 and 12910 have the same tool tip, "Kiriş"; only the status sentence tells the single
    // beam from the continuous one.
    SetToolbarResource(15125, {12900, 12910, 13810, 14170, 0, 13930, 0, 12920, 13820, 14180});
    SetToolbarResource(15126, {14340});
    SetToolbarResource(15127, {14330, 13370});
    SetToolbarResource(15128, {13220, 17061});
    SetToolbarResource(15129, {13230, 14361});

    // The command categories of the customisation sheet, one per menu.
    SetToolbarResource(15013, MenuCommands("&Proje"));
    // The title must repeat the one in the tree exactly. This call gives 11420, 11240, 11150,
    // 12650, 12660 and 13150, with the separator after 11150 dropped.
    SetToolbarResource(15014, MenuCommands("&Bildirim"));
    SetToolbarResource(15015, MenuCommands("&Destek"));
    SetToolbarResource(15016, MenuCommands("&Oluştur"));
    // Shows the flattening: 14100 and 14110 come out of the "D&uvar" sub-menu, followed directly
    // by 12590 from the menu itself.
    SetToolbarResource(15017, MenuCommands("&Çiz"));
    SetToolbarResource(15018, MenuCommands("D&eğiştir"));
    SetToolbarResource(15019, MenuCommands("&Ayarlar"));
    // This category includes 15000 to 15003 and ID_VIEW_STATUS_BAR, so the commands that show or
    // hide the bars can be placed on a bar themselves.
    SetToolbarResource(15020, MenuCommands("&Görüntü"));
    // The section views have no menu entry; customisation puts them on a bar.
    std::vector<unsigned> views = MenuCommands("&3 Boyut");
    // Appended after the 13 commands of the menu, which makes 15 in this category. These two ids
    // have no text in the tree or the toolbar list and depend on ResText.
    views.insert(views.end(), {11570, 11580});
    SetToolbarResource(15021, views);
    // Analysis, design, drawing and report commands are not part of this program.
    SetToolbarResource(15022, {});
    // Registered although empty, so that each id returned by CategoryToolbarIds has a layout.
    SetToolbarResource(15023, {});
    SetToolbarResource(15024, {});
    SetToolbarResource(15025, {});

    // The string table first; the menu tree's texts for commands it has none for.
    SetCommandStringSource([](unsigned command) {
        // A string-table text without a tool tip part may be a bar title of the same id.
        std::string text = ResText(int(command));
        // The newline decides, not whether the text is empty. For 15001 the string table may hold
        // just a bar title; without a newline it is passed over in favour of the menu text "Genel
        // araç çubuğunu gösterir veya saklar.\nGenel".
        if (text.find('\n') != std::string::npos)
            return text;
        std::string menu = MenuCommandString(command);
        // If the menu has nothing either, the string-table text is returned after all, even
        // without a tool tip part. The result is empty only when both sources are.
        return menu.empty() ? text : menu;
    });
}
