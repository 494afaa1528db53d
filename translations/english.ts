<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ButtonConfig</name>
    <message>
        <source>  组合键设置</source>
        <translation>  Combination key settings</translation>
    </message>
    <message>
        <source>  超级组合键设置</source>
        <translation>  Super combination key settings</translation>
    </message>
    <message>
        <source>  按键属性设置</source>
        <translation>  Key property settings</translation>
    </message>
    <message>
        <source>单态</source>
        <translation>One-state</translation>
    </message>
    <message>
        <source>双态</source>
        <translation>Two-state</translation>
    </message>
    <message>
        <source>三态</source>
        <translation>Three-state</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>减少</source>
        <translation>Decrease</translation>
    </message>
    <message>
        <source>单步增量</source>
        <translation>Single-step increment</translation>
    </message>
    <message>
        <source>CKey%1: </source>
        <translation>CKey%1: </translation>
    </message>
    <message>
        <source>Button_%1</source>
        <translation>Button_%1</translation>
    </message>
    <message>
        <source>输出值</source>
        <translation>Output value</translation>
    </message>
    <message>
        <source>单态 </source>
        <translation>One-state </translation>
    </message>
    <message>
        <source>双态 </source>
        <translation>Two-state </translation>
    </message>
    <message>
        <source>三态 </source>
        <translation>Three-state </translation>
    </message>
</context>
<context>
    <name>CanFrame</name>
    <message>
        <source>标准标识符</source>
        <translation>Standard identifier</translation>
    </message>
    <message>
        <source>扩展标识符</source>
        <translation>Extended identifier</translation>
    </message>
    <message>
        <source>数据帧</source>
        <translation>Data frame</translation>
    </message>
    <message>
        <source>远程帧</source>
        <translation>Remote frame</translation>
    </message>
    <message>
        <source>数据解析 - %1</source>
        <translation>Data parse - %1</translation>
    </message>
    <message>
        <source>标识符类型</source>
        <translation>Identifier type</translation>
    </message>
    <message>
        <source>消息类型</source>
        <translation>Message type</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>Data length</translation>
    </message>
    <message>
        <source>CAN帧 %1</source>
        <translation>CAN frame %1</translation>
    </message>
</context>
<context>
    <name>CanProtocolItem</name>
    <message>
        <source>删除帧</source>
        <translation>Delete the frame</translation>
    </message>
</context>
<context>
    <name>ChannelListenInterface</name>
    <message>
        <source>SBUS1设置</source>
        <translation>SBUS1 Setting</translation>
    </message>
    <message>
        <source>SBUS2设置</source>
        <translation>SBUS2 Setting</translation>
    </message>
    <message>
        <source>通道保持</source>
        <translation>Channel Hold</translation>
    </message>
    <message>
        <source>按钮设置</source>
        <translation>Button Setting</translation>
    </message>
    <message>
        <source>综合设置</source>
        <translation>Comprehensive Setting</translation>
    </message>
    <message>
        <source>图传设置</source>
        <translation>RF Radio Setting</translation>
    </message>
    <message>
        <source>自定义设置</source>
        <translation>Custom Setting</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>写入数据</source>
        <translation>Write Data</translation>
    </message>
    <message>
        <source>读取数据</source>
        <translation>Read Data</translation>
    </message>
    <message>
        <source>保存配置</source>
        <translation>Save Config</translation>
    </message>
    <message>
        <source>加载配置</source>
        <translation>Load Config</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>向左滚动页面按钮</source>
        <translation>Scroll the page buttons left</translation>
    </message>
    <message>
        <source>向右滚动页面按钮</source>
        <translation>Scroll the page buttons right</translation>
    </message>
</context>
<context>
    <name>ComprehensiveConfig</name>
    <message>
        <source>  HID设置</source>
        <translation>  HID Setting</translation>
    </message>
    <message>
        <source>  油门保持</source>
        <translation>  Throttle Hold</translation>
    </message>
    <message>
        <source>  蜂鸣器设置</source>
        <translation>  Buzzer Setting</translation>
    </message>
    <message>
        <source>  波特率设置</source>
        <translation>  Baud Rate Setting</translation>
    </message>
    <message>
        <source>  SBUS设置</source>
        <translation>  SBUS Setting</translation>
    </message>
    <message>
        <source>  关于设备</source>
        <translation>  About Device</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>HID游戏手柄</source>
        <translation>HID game pad</translation>
    </message>
    <message>
        <source>HID通讯模式</source>
        <translation>HID communication mode</translation>
    </message>
    <message>
        <source>输出SBUS1</source>
        <translation>Output SBUS1</translation>
    </message>
    <message>
        <source>输出SBUS2</source>
        <translation>Output SBUS2</translation>
    </message>
    <message>
        <source>SBUS1 输出</source>
        <translation>SBUS1 output</translation>
    </message>
    <message>
        <source>SBUS2 输出</source>
        <translation>SBUS2 output</translation>
    </message>
    <message>
        <source>外部SBUS1 输入</source>
        <translation>External SBUS1 input</translation>
    </message>
    <message>
        <source>外部SBUS2 输入</source>
        <translation>External SBUS2 input</translation>
    </message>
    <message>
        <source>X轴</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>Y轴</source>
        <translation>Y axis</translation>
    </message>
    <message>
        <source>Z轴</source>
        <translation>Z axis</translation>
    </message>
    <message>
        <source>X旋转</source>
        <translation>X rotation</translation>
    </message>
    <message>
        <source>Y旋转</source>
        <translation>Y rotation</translation>
    </message>
    <message>
        <source>Z旋转</source>
        <translation>Z rotation</translation>
    </message>
    <message>
        <source>滑块</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>拔号</source>
        <translation>Dial</translation>
    </message>
    <message>
        <source>HID游戏手柄 </source>
        <translation>HID game pad </translation>
    </message>
    <message>
        <source>控制开关 : </source>
        <translation>Control switch : </translation>
    </message>
    <message>
        <source>油门保持值 : </source>
        <translation>Throttle hold value : </translation>
    </message>
    <message>
        <source>恢复速度(S) : </source>
        <translation>Recovery speed (S) : </translation>
    </message>
    <message>
        <source>保持速度(S) : </source>
        <translation>Hold speed (S) : </translation>
    </message>
    <message>
        <source>油门  </source>
        <translation>Throttle  </translation>
    </message>
    <message>
        <source>空闲报警 : </source>
        <translation>Idle alarm : </translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>min</translation>
    </message>
    <message>
        <source>低压报警 : </source>
        <translation>Low-voltage alarm : </translation>
    </message>
    <message>
        <source>电池电压 : </source>
        <translation>Battery voltage : </translation>
    </message>
    <message>
        <source>波特率 : </source>
        <translation>Baud rate : </translation>
    </message>
    <message>
        <source>信号强度 : </source>
        <translation>Signal strength : </translation>
    </message>
    <message>
        <source>SBUS 输出 : </source>
        <translation>SBUS output : </translation>
    </message>
    <message>
        <source>输出SBUS1 </source>
        <translation>Output SBUS1 </translation>
    </message>
    <message>
        <source>SBUS1 优先级和协议 : </source>
        <translation>SBUS1 priority and protocol : </translation>
    </message>
    <message>
        <source>SBUS2 优先级和协议 : </source>
        <translation>SBUS2 priority and protocol : </translation>
    </message>
    <message>
        <source>外部Sbus输入 : </source>
        <translation>External SBUS input : </translation>
    </message>
    <message>
        <source>SBUS 控制开关 : </source>
        <translation>SBUS control switch : </translation>
    </message>
    <message>
        <source>Boot</source>
        <translation>Boot</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>HID模式</source>
        <translation>HID mode</translation>
    </message>
    <message>
        <source>刷新设备信息</source>
        <translation>Refresh the device information</translation>
    </message>
</context>
<context>
    <name>ConnectionTexts</name>
    <message>
        <source>正在连接 %1 ...</source>
        <translation>Trying %1 ...</translation>
    </message>
    <message>
        <source>%1 上没有遥控器应答。</source>
        <translation>No handset answered on %1.</translation>
    </message>
    <message>
        <source>遥控器已断开连接</source>
        <translation>The handset is disconnected</translation>
    </message>
    <message>
        <source>画面和页面上的数据都保留着。%1 重新出现时会自动重新连接; 也可以选择其他串口。</source>
        <translation>The picture and the data on the pages are kept. The tool reconnects when %1 is back; you can also choose another port.</translation>
    </message>
    <message>
        <source>遥控器没有应答</source>
        <translation>The handset does not answer</translation>
    </message>
    <message>
        <source>画面停在最后收到的数据上, 页面上的数据都保留着。数据重新到来时会自动恢复。</source>
        <translation>The picture shows the last data received; the data on the pages are kept. It goes on by itself when data comes again.</translation>
    </message>
    <message>
        <source>未连接遥控器</source>
        <translation>No handset connected</translation>
    </message>
</context>
<context>
    <name>CustomConfig</name>
    <message>
        <source>  Tern设置</source>
        <translation>  Tern Setting</translation>
    </message>
    <message>
        <source>  CAN设置</source>
        <translation>  CAN Setting</translation>
    </message>
    <message>
        <source>  自定义串口设置</source>
        <translation>  Custom serial port settings</translation>
    </message>
    <message>
        <source> 输出</source>
        <translation> Output</translation>
    </message>
    <message>
        <source>小端</source>
        <translation>Little-endian</translation>
    </message>
    <message>
        <source>大端</source>
        <translation>Big-endian</translation>
    </message>
    <message>
        <source>和校验</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>异或校验</source>
        <translation>XOR</translation>
    </message>
    <message>
        <source>CRC16校验</source>
        <translation>CRC16</translation>
    </message>
    <message>
        <source>CRC32校验</source>
        <translation>CRC32</translation>
    </message>
    <message>
        <source>注意: 切换硬件接口前,请确保当前接口线已断开连接!!!</source>
        <translation>Note: before switching the hardware interface, make sure the cable of the current interface is disconnected!!!</translation>
    </message>
    <message>
        <source>输出模式 : </source>
        <translation>Output mode : </translation>
    </message>
    <message>
        <source>注意：选择SBUS输出则无法与TernM配合使用，CAN与自定义串口失能</source>
        <translation>Note: with SBUS output the TernM cannot be used; CAN and the custom serial port are disabled</translation>
    </message>
    <message>
        <source>波特率 : </source>
        <translation>Baud rate : </translation>
    </message>
    <message>
        <source>发送频率 :</source>
        <translation>Send frequency :</translation>
    </message>
    <message>
        <source>通道数据范围 : </source>
        <translation>Channel data range : </translation>
    </message>
    <message>
        <source>帧头</source>
        <translation>Frame head</translation>
    </message>
    <message>
        <source>帧尾</source>
        <translation>Frame end</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>数据格式</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>校验模式</source>
        <translation>Check mode</translation>
    </message>
    <message>
        <source>添加帧</source>
        <translation>Add a frame</translation>
    </message>
    <message>
        <source>刷新帧</source>
        <translation>Refresh the frames</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>minimum</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>phase</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>channel</translation>
    </message>
</context>
<context>
    <name>DataWidget</name>
    <message>
        <source>数据 %1</source>
        <translation>Data %1</translation>
    </message>
    <message>
        <source>线性</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>非线性</source>
        <translation>Nonlinear</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>保存数据解析</source>
        <translation>Save data parse</translation>
    </message>
    <message>
        <source>确认要保存数据解析吗！</source>
        <translation>Save the data parse?</translation>
    </message>
    <message>
        <source>非线性设置</source>
        <translation>Nonlinear settings</translation>
    </message>
    <message>
        <source>数据下标</source>
        <translation>Data index</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bit</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>通道映射</source>
        <translation>Channel mapping</translation>
    </message>
    <message>
        <source>线性设置</source>
        <translation>Linear settings</translation>
    </message>
    <message>
        <source>输出值</source>
        <translation>Output value</translation>
    </message>
</context>
<context>
    <name>Diagnostics</name>
    <message>
        <source>未打开串口</source>
        <translation>no port open</translation>
    </message>
    <message>
        <source>正在识别遥控器</source>
        <translation>identifying the handset</translation>
    </message>
    <message>
        <source>遥控器无应答</source>
        <translation>the handset does not answer</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>遥控器已断开</source>
        <translation>handset disconnected</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>图传模块</source>
        <translation>video link module</translation>
    </message>
    <message>
        <source>扩展输出模块</source>
        <translation>accessory output module</translation>
    </message>
    <message>
        <source>无模块</source>
        <translation>no module</translation>
    </message>
    <message>
        <source>版本: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Qt 版本: %1</source>
        <translation>Qt version: %1</translation>
    </message>
    <message>
        <source>平台: %1</source>
        <translation>Platform: %1</translation>
    </message>
    <message>
        <source>串口: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>型号: %1</source>
        <translation>Model: %1</translation>
    </message>
    <message>
        <source>未识别</source>
        <translation>not identified</translation>
    </message>
    <message>
        <source>模块: %1</source>
        <translation>Module: %1</translation>
    </message>
    <message>
        <source>固件: %1</source>
        <translation>Firmware: %1</translation>
    </message>
    <message>
        <source>未读取 (打开综合设置页即可读取)</source>
        <translation>not read yet (open the Comprehensive Setting page to read it)</translation>
    </message>
    <message>
        <source>日志文件: %1</source>
        <translation>Log file: %1</translation>
    </message>
    <message>
        <source> (编译时 %1)</source>
        <translation> (built with %1)</translation>
    </message>
    <message>
        <source>关于 / 诊断信息</source>
        <translation>About / diagnostics</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>HelpWidget</name>
    <message>
        <source>帮助说明</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>通道配置</source>
        <translation>Channel Configuration</translation>
    </message>
    <message>
        <source>SBUS设置</source>
        <translation>SBUS Setting</translation>
    </message>
    <message>
        <source>通道保持</source>
        <translation>Channel Hold</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Key Setting</translation>
    </message>
    <message>
        <source>综合设置</source>
        <translation>Comprehensive Setting</translation>
    </message>
    <message>
        <source>图传设置</source>
        <translation>RF Radio Setting</translation>
    </message>
    <message>
        <source>自定义设置</source>
        <translation>Custom Setting</translation>
    </message>
    <message>
        <source>版权信息</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>帮助目录</source>
        <translation>Help topics</translation>
    </message>
</context>
<context>
    <name>LinkBanner</name>
    <message>
        <source>选择其他串口</source>
        <translation>Choose another port</translation>
    </message>
</context>
<context>
    <name>LoadComparison</name>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source> (左)</source>
        <translation> (left)</translation>
    </message>
    <message>
        <source> (右)</source>
        <translation> (right)</translation>
    </message>
    <message>
        <source>通道映射</source>
        <translation>channel mapping</translation>
    </message>
    <message>
        <source>NONE 值</source>
        <translation>NONE value</translation>
    </message>
    <message>
        <source>%1 %2, 第 %3 项</source>
        <translation>%1 %2, item %3</translation>
    </message>
    <message>
        <source>%1, 第 %2 项</source>
        <translation>%1, item %2</translation>
    </message>
    <message>
        <source> (ROM)</source>
        <translation> (ROM)</translation>
    </message>
    <message>
        <source> (值)</source>
        <translation> (value)</translation>
    </message>
    <message>
        <source>CAN 帧数</source>
        <translation>CAN frame count</translation>
    </message>
    <message>
        <source>CAN 帧 %1</source>
        <translation>CAN frame %1</translation>
    </message>
    <message>
        <source> 帧头</source>
        <translation> frame head</translation>
    </message>
    <message>
        <source> 帧尾</source>
        <translation> frame end</translation>
    </message>
    <message>
        <source> 数据格式</source>
        <translation> data format</translation>
    </message>
    <message>
        <source> 最小值</source>
        <translation> minimum</translation>
    </message>
    <message>
        <source> 最大值</source>
        <translation> maximum</translation>
    </message>
    <message>
        <source> 第 %1 项相位</source>
        <translation> slot %1 phase</translation>
    </message>
    <message>
        <source> 第 %1 项通道</source>
        <translation> slot %1 channel</translation>
    </message>
    <message>
        <source> 校验</source>
        <translation> check</translation>
    </message>
</context>
<context>
    <name>LoadConfirmDialog</name>
    <message>
        <source>显示差异</source>
        <translation>Show changes</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>页面中的值</source>
        <translation>Page value</translation>
    </message>
    <message>
        <source>遥控器中的值</source>
        <translation>Handset value</translation>
    </message>
    <message>
        <source>文件中的值</source>
        <translation>File value</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>文件：%1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>文件中的值与页面中的值相同。</source>
        <translation>The file holds the same values as the pages.</translation>
    </message>
    <message>
        <source>%1：%2 项</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>与页面中的值相比，文件将改变 %1 项：%2</source>
        <translation>Compared with the pages, the file changes %1 values: %2</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>隐藏差异</source>
        <translation>Hide changes</translation>
    </message>
    <message>
        <source>写入后读回并比较</source>
        <translation>Read back and compare after writing</translation>
    </message>
    <message>
        <source>差异</source>
        <translation>Changes</translation>
    </message>
</context>
<context>
    <name>MCalculator</name>
    <message>
        <source>输入值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>数字键盘</source>
        <translation>Keypad</translation>
    </message>
    <message>
        <source>正负号</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>小数点</source>
        <translation>Decimal point</translation>
    </message>
</context>
<context>
    <name>MDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>MSpinBox</name>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Remote control unit is connecting...</source>
        <translation>Remote control unit is connecting...</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://www.selvane.com/&quot;&gt;&lt;span style=&quot;font-style:italic; text-decoration: underline; color:#0000ff;&quot;&gt;Welcome to the official website&lt;/span&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://www.selvane.com/&quot;&gt;&lt;span style=&quot;font-style:italic; text-decoration: underline; color:#0000ff;&quot;&gt;Welcome to the official website&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>请用USB数据线连接遥控器并打开遥控器电源。</source>
        <translation>Connect the handset with its USB cable and switch it on.</translation>
    </message>
    <message>
        <source>写入数据</source>
        <translation>Write Data</translation>
    </message>
    <message>
        <source>确认要写入数据吗!</source>
        <translation>Confirm writing the data!</translation>
    </message>
    <message>
        <source>正在写入中...</source>
        <translation>Writing in progress...</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore Factory Settings</translation>
    </message>
    <message>
        <source>确认要恢复出厂设置吗！</source>
        <translation>Confirm restoring factory settings!</translation>
    </message>
    <message>
        <source>SaveFile</source>
        <translation>SaveFile</translation>
    </message>
    <message>
        <source>Config File(*.cfg)</source>
        <translation>Config File(*.cfg)</translation>
    </message>
    <message>
        <source>save file failed!</source>
        <translation>save file failed!</translation>
    </message>
    <message>
        <source>OpenFile</source>
        <translation>OpenFile</translation>
    </message>
    <message>
        <source>open file failed!</source>
        <translation>open file failed!</translation>
    </message>
    <message>
        <source>file format error!</source>
        <translation>file format error!</translation>
    </message>
    <message>
        <source>写入配置文件</source>
        <translation>Write Configuration File</translation>
    </message>
    <message>
        <source>确认要写入配置文件参数吗！</source>
        <translation>Confirm writing the configuration file&apos;s parameters!</translation>
    </message>
    <message>
        <source>另有 %1 个串口打开失败!</source>
        <translation>%1 more ports open failed!</translation>
    </message>
    <message>
        <source>%1: incomplete data, nothing written!</source>
        <translation>%1: incomplete data, nothing written!</translation>
    </message>
    <message>
        <source>图传模块参数配置</source>
        <translation>Radio module parameters</translation>
    </message>
    <message>
        <source>refresh the CAN frames first, nothing written!</source>
        <translation>refresh the CAN frames first, nothing written!</translation>
    </message>
    <message>
        <source>文件中有 %1 个数值超出范围，已改为页面能显示的值。</source>
        <translation>%1 values of the file were out of range and were adjusted.</translation>
    </message>
    <message>
        <source>%1 不能写入: 这次的连接照常工作, 下次启动还要再选择串口。</source>
        <translation>%1 cannot be written: this connection works as usual, but the next start will ask for the port again.</translation>
    </message>
    <message>
        <source>%1：已发送读取请求</source>
        <translation>%1: read requested</translation>
    </message>
    <message>
        <source>读取已取消：遥控器已断开</source>
        <translation>Read cancelled: handset disconnected</translation>
    </message>
    <message>
        <source>配置文件已写入遥控器：已发送 %1 帧</source>
        <translation>Parameter file written to the handset: %1 frames sent</translation>
    </message>
    <message>
        <source>写入已停止：遥控器已断开，已发送 %1 / %2 帧</source>
        <translation>Write stopped: handset disconnected, %1 of %2 frames sent</translation>
    </message>
    <message>
        <source>已取消写入配置文件：已发送 %1 / %2 帧</source>
        <translation>Write-all cancelled: %1 of %2 frames sent</translation>
    </message>
    <message>
        <source>已恢复出厂设置：%1 已重新读取</source>
        <translation>Factory settings restored: %1 read again</translation>
    </message>
    <message>
        <source>%1：此遥控器没有这一页，未写入</source>
        <translation>%1: this handset has no such page, nothing written</translation>
    </message>
    <message>
        <source>%1：未写入，页面给出 %2 项数据，应为 %3 项</source>
        <translation>%1: not written, the page gave %2 items where %3 are expected</translation>
    </message>
    <message>
        <source>%1：已写入 1 项设置</source>
        <translation>%1: 1 setting written</translation>
    </message>
    <message>
        <source>%1：已写入 %2 项设置</source>
        <translation>%1: %2 settings written</translation>
    </message>
    <message>
        <source>%1 - 未写入的修改：%2</source>
        <translation>%1 - unwritten changes: %2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>参数文件保存失败：%1</source>
        <translation>Parameter file not saved: %1</translation>
    </message>
    <message>
        <source>参数文件已保存：%1</source>
        <translation>Parameter file saved: %1</translation>
    </message>
    <message>
        <source>无法读取参数文件：%1</source>
        <translation>Parameter file could not be read: %1</translation>
    </message>
    <message>
        <source>参数文件未载入：%1</source>
        <translation>Parameter file not loaded: %1</translation>
    </message>
    <message>
        <source>未恢复出厂设置：遥控器未连接，未发送任何数据。</source>
        <translation>Factory settings not restored: the handset is not connected, nothing was sent.</translation>
    </message>
    <message>
        <source>遥控器未连接</source>
        <translation>Handset not connected</translation>
    </message>
    <message>
        <source>%1：未写入任何设置，遥控器未连接。</source>
        <translation>%1: nothing written, the handset is not connected.</translation>
    </message>
    <message>
        <source>配置文件未写入：遥控器未连接，未发送任何帧。</source>
        <translation>Parameter file not written: the handset is not connected, no frame was sent.</translation>
    </message>
    <message>
        <source>参数文件已载入，但未写入遥控器：遥控器未连接，未发送任何帧。页面上的数值尚未写入。</source>
        <translation>Parameter file loaded but not written to the handset: the handset is not connected, no frame was sent. The values on the pages are not written yet.</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>Configuration file</translation>
    </message>
    <message>
        <source>写入后读回并比较</source>
        <translation>Read back and compare after writing</translation>
    </message>
    <message>
        <source>%1：已写入，但遥控器在 1 秒内没有回应读回（%2），无法确认数值是否生效。</source>
        <translation>%1: written, but the handset did not answer the read-back within 1 s (%2); whether the values took is not known.</translation>
    </message>
    <message>
        <source>写入后读回</source>
        <translation>Read back after writing</translation>
    </message>
    <message>
        <source>%1：已写入并读回</source>
        <translation>%1: written and read back</translation>
    </message>
    <message>
        <source>%1 – %2：写入 %3，读回 %4</source>
        <translation>%1 – %2: written %3, read back %4</translation>
    </message>
    <message>
        <source>%1：%2 项设置未生效</source>
        <translation>%1: %2 settings did not take</translation>
    </message>
    <message>
        <source>以下设置写入后读回的值不同：</source>
        <translation>These settings read back different from what was written:</translation>
    </message>
    <message>
        <source>已取消保存：未保存任何文件</source>
        <translation>Save cancelled: no file saved</translation>
    </message>
    <message>
        <source>未保存：读取遥控器未完成，已发送 %1 / %2 帧</source>
        <translation>Not saved: reading the handset did not finish, %1 / %2 frames sent</translation>
    </message>
    <message>
        <source>未从遥控器读取：%1</source>
        <translation>Not read from the handset: %1</translation>
    </message>
    <message>
        <source>文件中这些页面的值不是从遥控器读取的：%1</source>
        <translation>The file's values for these pages were not read from a handset: %1</translation>
    </message>
    <message>
        <source>%1 已存在，要替换它吗？</source>
        <translation>%1 already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>ModelView</name>
    <message>
        <source>遥杆校准</source>
        <translation>Stick Calibration</translation>
    </message>
    <message>
        <source>通道配置</source>
        <translation>Channel Configuration</translation>
    </message>
    <message>
        <source>完成校准</source>
        <translation>Finish Calibration</translation>
    </message>
</context>
<context>
    <name>ModelViewAccessible</name>
    <message>
        <source>T%1 T%2 摇杆</source>
        <translation>T%1 T%2 stick</translation>
    </message>
    <message>
        <source>上</source>
        <translation>up</translation>
    </message>
    <message>
        <source>中</source>
        <translation>middle</translation>
    </message>
    <message>
        <source>下</source>
        <translation>down</translation>
    </message>
    <message>
        <source>左</source>
        <translation>left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>right</translation>
    </message>
    <message>
        <source>横向</source>
        <translation>horizontal</translation>
    </message>
    <message>
        <source>纵向</source>
        <translation>vertical</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>twist</translation>
    </message>
    <message>
        <source>%1 旋钮</source>
        <translation>%1 knob</translation>
    </message>
    <message>
        <source>左拨轮</source>
        <translation>left wheel</translation>
    </message>
    <message>
        <source>右拨轮</source>
        <translation>right wheel</translation>
    </message>
    <message>
        <source>%1 开关</source>
        <translation>%1 switch</translation>
    </message>
    <message>
        <source>%1 按键</source>
        <translation>%1 button</translation>
    </message>
    <message>
        <source>帽子开关 %1</source>
        <translation>hat %1</translation>
    </message>
    <message>
        <source>亮</source>
        <translation>on</translation>
    </message>
    <message>
        <source>灭</source>
        <translation>off</translation>
    </message>
    <message>
        <source>停止灯</source>
        <translation>stop light</translation>
    </message>
</context>
<context>
    <name>ModelViewAccessible::PartInterface</name>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>NotLiveVeil</name>
    <message>
        <source>未连接: 画面不是实时的</source>
        <translation>Disconnected: the picture is not live</translation>
    </message>
</context>
<context>
    <name>ParameterCompare</name>
    <message>
        <source>档位</source>
        <translation>position</translation>
    </message>
    <message>
        <source>优先级</source>
        <translation>priority</translation>
    </message>
    <message>
        <source>协议</source>
        <translation>protocol</translation>
    </message>
    <message>
        <source>数据配置</source>
        <translation>data settings</translation>
    </message>
    <message>
        <source>位映射</source>
        <translation>bit sources</translation>
    </message>
    <message>
        <source>字节映射</source>
        <translation>byte sources</translation>
    </message>
    <message>
        <source>固定值</source>
        <translation>fixed values</translation>
    </message>
</context>
<context>
    <name>PhaseSwitch</name>
    <message>
        <source>正</source>
        <translation>Nor</translation>
    </message>
    <message>
        <source>负</source>
        <translation>Rev</translation>
    </message>
</context>
<context>
    <name>PortChooser</name>
    <message>
        <source>选择遥控器所在的串口:</source>
        <translation>Choose the serial port of the handset:</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>制造商</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>USB 厂商</source>
        <translation>USB vendor</translation>
    </message>
    <message>
        <source>USB 产品</source>
        <translation>USB product</translation>
    </message>
    <message>
        <source>端口名:</source>
        <translation>Port name:</translation>
    </message>
    <message>
        <source>列表中没有的端口可在此输入</source>
        <translation>Type a port the list does not show</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
</context>
<context>
    <name>PortMessages</name>
    <message>
        <source>找不到这个串口: 请检查端口名和数据线。</source>
        <translation>The port does not exist: check the port name and the cable.</translation>
    </message>
    <message>
        <source>这个串口正被另一个程序使用: 请先关闭那个程序。</source>
        <translation>Another program is using the port: close that program first.</translation>
    </message>
    <message>
        <source>没有打开这个串口的权限: 请把当前用户加入 %1 组, 然后重新登录:
%2</source>
        <translation>You have no permission to open the port: add your user to the %1 group, then log in again:
%2</translation>
    </message>
    <message>
        <source>这不是串口: 请选择遥控器所在的串口。</source>
        <translation>This is not a serial port: choose the port the handset is on.</translation>
    </message>
    <message>
        <source>端口名太长, 没有这样的串口: 请检查端口名。</source>
        <translation>The port name is too long; no such port exists: check the port name.</translation>
    </message>
    <message>
        <source>端口名中含有换行等控制字符, 没有这样的串口: 请重新输入端口名。</source>
        <translation>The port name holds a line break or another control character; no such port exists: type the name again.</translation>
    </message>
    <message>
        <source>文件夹 %1 是只读的。</source>
        <translation>The folder %1 is read-only.</translation>
    </message>
</context>
<context>
    <name>RFParaConfig</name>
    <message>
        <source>Crane Series</source>
        <translation>Crane Series</translation>
    </message>
    <message>
        <source>打开/关闭设备</source>
        <translation>Device on/off</translation>
    </message>
    <message>
        <source>当前值 : [    ]</source>
        <translation>Current value : [    ]</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>重启设备</source>
        <translation>Restart device</translation>
    </message>
    <message>
        <source>频段设置</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>当前类型 : [    ]</source>
        <translation>Current type : [    ]</translation>
    </message>
    <message>
        <source>秘钥设置（十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数）</source>
        <translation>Key (hexadecimal: 0-9, A-F or a-f, at most 64 characters, i.e. 32 bytes; the length must be even)</translation>
    </message>
    <message>
        <source>显示秘钥</source>
        <translation>Show the key</translation>
    </message>
    <message>
        <source>主从设置</source>
        <translation>Master/slave</translation>
    </message>
    <message>
        <source>工作类型 : [    ]</source>
        <translation>Work type : [    ]</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>中心节点</source>
        <translation>Centre node</translation>
    </message>
    <message>
        <source>接入节点</source>
        <translation>Access node</translation>
    </message>
    <message>
        <source>IP设置</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>当前IP : [    ]</source>
        <translation>Current IP : [    ]</translation>
    </message>
    <message>
        <source>跳频设置</source>
        <translation>Frequency hopping</translation>
    </message>
    <message>
        <source>上下行设置</source>
        <translation>Downlink/uplink</translation>
    </message>
    <message>
        <source>2D3U</source>
        <translation>2D3U</translation>
    </message>
    <message>
        <source>3D2U</source>
        <translation>3D2U</translation>
    </message>
    <message>
        <source>4D1U</source>
        <translation>4D1U</translation>
    </message>
    <message>
        <source>1D4U</source>
        <translation>1D4U</translation>
    </message>
    <message>
        <source>最大发射功率设置</source>
        <translation>Maximum transmit power</translation>
    </message>
    <message>
        <source>当前值(- 40 ~ 40) : [    ]</source>
        <translation>Current value (-40 to 40) : [    ]</translation>
    </message>
    <message>
        <source>建链组设置</source>
        <translation>Link group</translation>
    </message>
    <message>
        <source>带宽设置 : </source>
        <translation>Bandwidth : </translation>
    </message>
    <message>
        <source>1.4M</source>
        <translation>1.4M</translation>
    </message>
    <message>
        <source>3M</source>
        <translation>3M</translation>
    </message>
    <message>
        <source>5M</source>
        <translation>5M</translation>
    </message>
    <message>
        <source>10M</source>
        <translation>10M</translation>
    </message>
    <message>
        <source>20M</source>
        <translation>20M</translation>
    </message>
    <message>
        <source>功率设置(- 40 ~ 40) : </source>
        <translation>Power (-40 to 40) : </translation>
    </message>
    <message>
        <source>频点设置(24015 ~ 24814, 8060 ~ 8259, 14279 ~ 14678) : </source>
        <translation>Frequency point (24015 to 24814, 8060 to 8259, 14279 to 14678) : </translation>
    </message>
    <message>
        <source>DSONSCAP设置</source>
        <translation>CA/MIMO (DSONSCAP)</translation>
    </message>
    <message>
        <source>当前状态: [    ]</source>
        <translation>Current state: [    ]</translation>
    </message>
    <message>
        <source>不支持CA和MIMO</source>
        <translation>Neither CA nor MIMO</translation>
    </message>
    <message>
        <source>支持CA</source>
        <translation>CA</translation>
    </message>
    <message>
        <source>支持MIMO</source>
        <translation>MIMO</translation>
    </message>
    <message>
        <source>支持CA和MIMO</source>
        <translation>CA and MIMO</translation>
    </message>
    <message>
        <source>DRPR 上报日志</source>
        <translation>DRPR report log</translation>
    </message>
    <message>
        <source>AT指令调试接口</source>
        <translation>AT command debug interface</translation>
    </message>
    <message>
        <source>AT指令 : </source>
        <translation>AT command : </translation>
    </message>
    <message>
        <source>模块地址无效：请输入主机名、IPv4 或 IPv6 地址，可带 &quot;:端口&quot;。</source>
        <translation>Invalid module address: enter a host name, an IPv4 or an IPv6 address, optionally followed by &quot;:port&quot;.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Update succeeded</translation>
    </message>
    <message>
        <source>更新失败</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>无法访问主机</source>
        <translation>Cannot reach the host</translation>
    </message>
    <message>
        <source>Temperature: </source>
        <translation>Temperature: </translation>
    </message>
    <message>
        <source>当前值 : </source>
        <translation>Current value : </translation>
    </message>
    <message>
        <source>请选择一个选项!</source>
        <translation>Please select an option!</translation>
    </message>
    <message>
        <source>十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数</source>
        <translation>Hexadecimal input: 0-9, A-F or a-f, at most 64 characters (32 bytes); the length must be even</translation>
    </message>
    <message>
        <source>当前类型 : </source>
        <translation>Current type : </translation>
    </message>
    <message>
        <source>工作类型 : </source>
        <translation>Work type : </translation>
    </message>
    <message>
        <source>当前值(- 40 ~ 40) : [ </source>
        <translation>Current value (-40 to 40) : [ </translation>
    </message>
    <message>
        <source>请输入AT指令!</source>
        <translation>Please enter an AT command!</translation>
    </message>
    <message>
        <source>请选择一个频段!</source>
        <translation>Please select a band!</translation>
    </message>
    <message>
        <source>当前状态: </source>
        <translation>Current state: </translation>
    </message>
    <message>
        <source>当前IP: </source>
        <translation>Current IP: </translation>
    </message>
    <message>
        <source>请输入完整的IP地址!</source>
        <translation>Please enter a complete IP address!</translation>
    </message>
    <message>
        <source>请输入正确的IP地址!</source>
        <translation>Please enter a valid IP address!</translation>
    </message>
    <message>
        <source>读取：%1</source>
        <translation>Read: %1</translation>
    </message>
    <message>
        <source>打开：%1</source>
        <translation>Open: %1</translation>
    </message>
    <message>
        <source>写入：%1</source>
        <translation>Write: %1</translation>
    </message>
    <message>
        <source>连接或断开模块</source>
        <translation>Connect to or disconnect from the module</translation>
    </message>
</context>
<context>
    <name>RFRadioConfig</name>
    <message>
        <source>电源控制 : </source>
        <translation>Power control : </translation>
    </message>
    <message>
        <source>电源物理开关控制 : </source>
        <translation>Power switch control : </translation>
    </message>
    <message>
        <source>重置地面端模块 : </source>
        <translation>Reset ground module : </translation>
    </message>
    <message>
        <source>重置天空端模块 : </source>
        <translation>Reset air module : </translation>
    </message>
    <message>
        <source>模块参数配置 : </source>
        <translation>Module parameters : </translation>
    </message>
    <message>
        <source>地面端模组恢复出厂设置成功</source>
        <translation>The ground module was restored to factory settings</translation>
    </message>
    <message>
        <source>天空端模块恢复出厂设置成功</source>
        <translation>The air module was restored to factory settings</translation>
    </message>
    <message>
        <source>地面端模组恢复出厂设置失败</source>
        <translation>Restoring the ground module&apos;s factory settings failed</translation>
    </message>
    <message>
        <source>天空端模块恢复出厂设置失败</source>
        <translation>Restoring the air module&apos;s factory settings failed</translation>
    </message>
    <message>
        <source>重置图传模块</source>
        <translation>Reset video link module</translation>
    </message>
    <message>
        <source>确认要重置地面端模块吗！</source>
        <translation>Reset the ground module?</translation>
    </message>
    <message>
        <source>确认要重置天空端模块吗！</source>
        <translation>Reset the air module?</translation>
    </message>
</context>
<context>
    <name>SbusConfig</name>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>舵机相位</source>
        <translation>Servo Phase</translation>
    </message>
    <message>
        <source>中点微调</source>
        <translation>Centre Trim</translation>
    </message>
    <message>
        <source>舵机行程量</source>
        <translation>Servo Travel</translation>
    </message>
    <message>
        <source>失控保护</source>
        <translation>Failsafe</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source> To :</source>
        <translation> To :</translation>
    </message>
    <message>
        <source>CH%1:</source>
        <translation>CH%1:</translation>
    </message>
    <message>
        <source>左行程</source>
        <translation>left travel</translation>
    </message>
    <message>
        <source>右行程</source>
        <translation>right travel</translation>
    </message>
    <message>
        <source>通道映射</source>
        <translation>channel mapping</translation>
    </message>
    <message>
        <source>无信号值</source>
        <translation>none value</translation>
    </message>
</context>
<context>
    <name>SbusHold</name>
    <message>
        <source>CH%1</source>
        <translation>CH%1</translation>
    </message>
    <message>
        <source>SBUS-1</source>
        <translation>SBUS-1</translation>
    </message>
    <message>
        <source>SBUS-2</source>
        <translation>SBUS-2</translation>
    </message>
    <message>
        <source>控制开关：</source>
        <translation>Control switch:</translation>
    </message>
    <message>
        <source>保持档位：</source>
        <translation>Hold position:</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>未连接遥控器</source>
        <translation>No handset connected</translation>
    </message>
    <message>
        <source>%1：未连接遥控器</source>
        <translation>%1: no handset connected</translation>
    </message>
    <message>
        <source>%1：正在识别遥控器...</source>
        <translation>%1: identifying the handset...</translation>
    </message>
    <message>
        <source>%1：遥控器无应答</source>
        <translation>%1: the handset does not answer</translation>
    </message>
    <message>
        <source>%1：遥控器已断开</source>
        <translation>%1: handset disconnected</translation>
    </message>
    <message>
        <source>图传模块</source>
        <translation>video link module</translation>
    </message>
    <message>
        <source>扩展输出模块</source>
        <translation>accessory output module</translation>
    </message>
    <message>
        <source>无模块</source>
        <translation>no module</translation>
    </message>
    <message>
        <source>%1：已连接 %2，%3</source>
        <translation>%1: %2 connected, %3</translation>
    </message>
    <message>
        <source>%1：%2 无应答</source>
        <translation>%1: %2 does not answer</translation>
    </message>
</context>
<context>
    <name>SteeringWheel</name>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
</context>
<context>
    <name>UnreadPages</name>
    <message>
        <source>保存配置</source>
        <translation>Save Config</translation>
    </message>
    <message>
        <source>%1 尚未从遥控器读取。</source>
        <translation>%1 not read from the handset yet.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>先读取这些页面，还是保存程序中现有的值？</source>
        <translation>Read these pages first, or save the values the program holds for them?</translation>
    </message>
    <message>
        <source>先读取</source>
        <translation>Read first</translation>
    </message>
    <message>
        <source>保存现有的值</source>
        <translation>Save as they are</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>UnwrittenEdits</name>
    <message>
        <source>未写入的修改</source>
        <translation>Unwritten changes</translation>
    </message>
    <message>
        <source>%1 有未写入遥控器的修改。</source>
        <translation>%1 has changes not yet written to the handset.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>先写入，放弃这些修改，还是留在此页？</source>
        <translation>Write them first, discard them, or stay on this page?</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>放弃修改</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>留在此页</source>
        <translation>Stay</translation>
    </message>
</context>
<context>
    <name>WriteProgress</name>
    <message>
        <source>写入配置文件</source>
        <translation>Write configuration file</translation>
    </message>
    <message>
        <source>写入中...</source>
        <translation>Writing...</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在写入：%1</source>
        <translation>Writing: %1</translation>
    </message>
    <message>
        <source>正在停止...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>已发送 %1 / %2 帧</source>
        <translation>%1 of %2 frames sent</translation>
    </message>
    <message>
        <source>读取遥控器</source>
        <translation>Reading the handset</translation>
    </message>
    <message>
        <source>读取中...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>正在读取：%1</source>
        <translation>Reading: %1</translation>
    </message>
</context>
<context>
    <name>WriteReport</name>
    <message>
        <source>%1 (%2/%3 帧)</source>
        <translation>%1 (%2/%3 frames)</translation>
    </message>
    <message>
        <source>遥控器已断开, 写入中止。已发出 %1 / %2 帧。</source>
        <translation>The handset was disconnected and the write stopped. %1 of %2 frames went out.</translation>
    </message>
    <message>
        <source>已取消写入配置文件</source>
        <translation>Write-all cancelled</translation>
    </message>
    <message>
        <source>写入配置文件已取消。已发出 %1 / %2 帧。</source>
        <translation>The write-all was cancelled. %1 of %2 frames went out.</translation>
    </message>
    <message>
        <source>已全部写入:</source>
        <translation>Written fully:</translation>
    </message>
    <message>
        <source>只写入了一部分 (遥控器上这些页新旧设置混在一起):</source>
        <translation>Written in part (on the handset these pages now mix old and new settings):</translation>
    </message>
    <message>
        <source>未写入:</source>
        <translation>Not written:</translation>
    </message>
</context>
<context>
    <name>canReceive</name>
    <message>
        <source>标准ID</source>
        <translation>Standard ID</translation>
    </message>
    <message>
        <source>扩展ID</source>
        <translation>Extended ID</translation>
    </message>
    <message>
        <source>标识符类型</source>
        <translation>ID Type</translation>
    </message>
    <message>
        <source>数据类型</source>
        <translation>Data Type</translation>
    </message>
    <message>
        <source>长度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>接收计数 : </source>
        <translation>Received : </translation>
    </message>
    <message>
        <source>只显示最新的 %1 帧</source>
        <translation>Only the newest %1 frames are shown</translation>
    </message>
</context>
<context>
    <name>logWidget</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>请输入正确的IP地址!</source>
        <translation>Please enter a valid module address (host name or IP, optional :port)!</translation>
    </message>
    <message>
        <source>日志文件写入失败: %1</source>
        <translation>Writing the log file failed: %1</translation>
    </message>
    <message>
        <source>连接或断开模块</source>
        <translation>Connect to or disconnect from the module</translation>
    </message>
    <message>
        <source>模块没有应答</source>
        <translation>the module does not answer</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>A second instance of %1 is already running. Please close the other instance and try again.</source>
        <translation>A second instance of %1 is already running. Please close the other instance and try again.</translation>
    </message>
</context>
</TS>
